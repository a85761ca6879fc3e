#pragma once
// A player that plays by itself (--autoplay): it presses start on the intro
// tour, then walks the navigation mesh to the nearest document left, taking
// coins that lie close on the way, turns the view the way it walks, and
// spends an invisibility or speed card when the enemy chases. It moves the
// controller only through the touch inputs a player gives (walkAxies and the
// look delta), so it proves a level can be played, not that it can be
// teleported through. It takes the touch bridge's place on the controller.
//
// Sits on the player's root next to FirstPersonController. A target it makes
// no headway on for `giveUpSeconds` is set aside until every other one is
// done, so a coin on a shelf does not stall the run.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavMeshTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace hf
{

class FirstPersonController;
class Runtime;

class AutoplayBot : public Component
{
    HF_COMPONENT(AutoplayBot)
public:
    // Asked for on the command line: the player template then adds one.
    static inline bool requested = false;

    float arriveDistance = 0.35f; // a path corner counts as reached this close (m, on the floor)
    float coinDetour = 4.0f;      // coins this close (m) are taken before the document
    float repathSeconds = 0.5f;
    float stallSeconds = 1.0f; // no headway this long: it jumps and veers
    float giveUpSeconds = 6.0f;
    float turnPerFrame = 12.0f; // degrees the view turns at most each frame

    // "running", "won" or "lost".
    std::string outcome() const;
    int documentsLeft() const;
    const std::string& targetName() const { return targetName_; }
    // Game seconds since the level started.
    float playSeconds() const { return playSeconds_; }
    void dump(nlohmann::json& entry) const;

    void start() override;
    void update() override;

private:
    struct Candidate
    {
        GameObject* object = nullptr;
        bool isDoc = false;
    };
    void endTour();
    void useCardWhenChased();
    GameObject* chooseTarget();
    std::vector<Candidate> candidates() const;
    bool setAside(const GameObject* object) const;
    void trackProgress(float distance);
    void steer(Vec3 towards);
    void standStill();
    Vec3 nextCorner(Vec3 from, Vec3 goal);

    Ref<FirstPersonController> fpc_;
    Ref<GameObject> target_;
    std::string targetName_;
    std::vector<Ref<GameObject>> setAside_;
    NavMeshPath path_;
    float sinceRepath_ = 0.0f;
    float bestDistance_ = 0.0f;
    float sinceProgress_ = 0.0f;
    float playSeconds_ = 0.0f;
};

// Adds "AutoplayBot" to the state dump while the active scene has one.
void installAutoplayDump(Runtime& runtime);

} // namespace hf
