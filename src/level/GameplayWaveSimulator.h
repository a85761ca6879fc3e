#pragma once
// Difficulty of generated levels: the maze's side length and the number of
// prop passes per room. Both are process-wide, so they carry from one
// generated level to the next; the scene's controls step them. On creation
// it also clears the four ability flags so no ability outlives its run.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class InvisibleCardManager;
class ShowDocsManager;

class GameplayWaveSimulator : public Component
{
    HF_COMPONENT(GameplayWaveSimulator)
public:
    // Read by the maze generator and the props generators when they are created.
    static inline int mazeSize = 2;
    static inline int maxTimeRandomItems = 3;
    // Written once, read by nobody.
    static inline bool isStart = true;

    Ref<InvisibleCardManager> invisible;
    Ref<ShowDocsManager> docs;

    void awake() override;

    // Bound to scene controls; they take effect at the next generated level.
    void IncreaseLevelGameplay();
    void DeacreseLevelGameplay();
    void RestStartWave();
};

} // namespace hf
