#pragma once
// A spot in a maze room where a document or a coin may lie. Rooms only
// carry places; MazeCollectibles decides, once the maze is built, which
// places get something and builds only those, so only rooms the maze
// reached hold collectibles and no surplus is built to be thrown away.
#include "platform/core/Component.h"

#include <memory>

namespace hf
{

namespace kit
{
struct LevelMaterials;
}

class CollectiblePlace : public Component
{
    HF_COMPONENT(CollectiblePlace)
public:
    enum class Kind
    {
        Document,
        Coin,
    };
    Kind kind = Kind::Document;
    // The room's look, for what is built here.
    std::shared_ptr<const kit::LevelMaterials> materials;
};

} // namespace hf
