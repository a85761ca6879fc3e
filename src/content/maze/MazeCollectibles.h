#pragma once
// Chooses the maze's documents and coins once the maze is built. Every room
// look carries places for documents and coins, so every room the maze
// reached offers some; this builds on a few of them: documents away from the
// start room where the maze has other rooms, never fewer than one. Rooms the
// walk never reached have no room and so no places, and every room built
// hangs on the maze's tree of doors, so every document built can be walked to.
// Sits after DungeonGenerator on the generator's object.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{

class DungeonGenerator;

class MazeCollectibles : public Component
{
    HF_COMPONENT(MazeCollectibles)
public:
    Ref<DungeonGenerator> generator;
    // A third of the rooms plus one, up to this many.
    int maxDocuments = 6;
    // One per room, up to this many.
    int maxCoins = 24;

    void awake() override;

    const std::vector<Ref<GameObject>>& documents() const { return documents_; }
    const std::vector<Ref<GameObject>>& coins() const { return coins_; }

    // How many documents a maze of `rooms` rooms keeps.
    static int documentCount(int rooms, int maxDocuments);

private:
    std::vector<Ref<GameObject>> documents_;
    std::vector<Ref<GameObject>> coins_;
};

} // namespace hf
