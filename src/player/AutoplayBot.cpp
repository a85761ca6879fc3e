/*
 * Each update picks an item that is not yet collected, plans a path to it and writes walk and look
 * axes into FirstPersonController, which does the moving. Nothing happens unless start found that
 * controller. sinceProgress_ ties the steps together: trackProgress raises it while the remaining
 * distance fails to shrink, steer answers with jumps and veering, and past giveUpSeconds the
 * target joins setAside_, which chooseTarget skips. Whenever chooseTarget chooses afresh it
 * empties path_, which makes nextCorner plan again.
 */
#include "player/AutoplayBot.h"

#include "cards/CardsInventoryManager.h"
#include "cards/InvisibleCardManager.h"
#include "enemy/NPC_Behave.h"
#include "level/CoinItemManager.h"
#include "level/DocumentItemManager.h"
#include "level/GameManager.h"
#include "level/ShotlineWorldManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/CharacterController.h"
#include "player/FirstPersonController.h"
#include "player/PlayerMobileInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace hf
{

namespace
{

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Ignores height, so a path corner above or below the feet can still count as reached.
float floorDistance(Vec3 a, Vec3 b) { return flat(b - a).length(); }

template <typename Item>
bool picked(const Item& item)
{
    return item.once;
}

} // namespace

std::string AutoplayBot::outcome() const
{
    // The win is tested first, so a level with both flags set reports "won". With no GameManager
    // the answer is "running".
    const GameManager* level = GameManager::instance.get();
    if (level && level->isPlayerWin)
        return "won";
    if (level && level->isPlayerDead)
        return "lost";
    return "running";
}

int AutoplayBot::documentsLeft() const
{
    int left = 0;
    for (const DocumentItemManager* doc : scene().findObjectsOfType<DocumentItemManager>())
        if (!picked(*doc))
            ++left;
    return left;
}

void AutoplayBot::dump(nlohmann::json& entry) const
{
    entry["target"] = targetName_;
    entry["documentsLeft"] = documentsLeft();
    entry["outcome"] = outcome();
    entry["time"] = dumpFloat(playSeconds_);
}

void AutoplayBot::start()
{
    FirstPersonController* controller = gameObject().getComponent<FirstPersonController>();
    if (!controller)
    {
        // fpc_ stays empty here, and update returns at once because of it.
        Log::warning("AutoplayBot on '" + gameObject().name() + "': no FirstPersonController to drive");
        return;
    }
    fpc_ = Ref<FirstPersonController>(controller);
    // The bot's inputs are the touch ones; the bridge would overwrite them.
    controller->isMobile = true;
    controller->m_MouseLook.isMobile = true;
    controller->m_MouseLook.lockCursor = false;
    for (PlayerMobileInput* bridge : scene().findObjectsOfType<PlayerMobileInput>(true))
        if (bridge->fpc.get() == controller)
            bridge->setEnabled(false);
}

void AutoplayBot::update()
{
    if (!fpc_)
        return;
    // Comes before the level check, whose early return would otherwise skip it while the level is
    // not running.
    endTour();
    if (!GameManager::levelRuns())
    {
        // The controller reads the axes on each fixed step and would keep walking on the last
        // values if they were not cleared.
        standStill();
        return;
    }
    const float dt = time().deltaTime();
    // Both timers advance only while the level runs, so playSeconds_ leaves out time spent before
    // the start or after the end.
    playSeconds_ += dt;
    sinceRepath_ += dt;
    useCardWhenChased();

    GameObject* target = chooseTarget();
    if (!target)
    {
        standStill();
        return;
    }
    const Vec3 goal = target->transform().position();
    // nextCorner runs first and updates sinceProgress_, so steer reacts to this frame's stall
    // state. It may also drop target_, which is why the goal was copied beforehand.
    steer(nextCorner(transform().position(), goal));
}

void AutoplayBot::endTour()
{
    for (ShotlineWorldManager* tour : scene().findObjectsOfType<ShotlineWorldManager>())
        if (tour->isTouring())
            tour->TurnOffSceneTour();
}

void AutoplayBot::useCardWhenChased()
{
    const NPC_Behave* enemy = NPC_Behave::instance.get();
    if (!enemy || !enemy->isChasing)
        return;
    CardsInventoryManager* cards = scene().findObjectOfType<CardsInventoryManager>();
    if (!cards)
        return;
    const InvisibleCardManager* invisible = cards->invisibleManager.get();
    // At most one card is spent per call, invisibility first. While the player is already
    // invisible the speed card may still be used, but not once the walk speed has reached the
    // boosted value.
    if (cards->invisibleCount > 0 && !(invisible && invisible->isInvisible))
        cards->UseInvisibleCard();
    else if (cards->speedUpCardCount > 0 && fpc_->m_WalkSpeed < FirstPersonController::kBoostedWalkSpeed)
        cards->UseSpeedUpCard();
}

std::vector<AutoplayBot::Candidate> AutoplayBot::candidates() const
{
    std::vector<Candidate> out;
    for (DocumentItemManager* doc : scene().findObjectsOfType<DocumentItemManager>())
        if (!picked(*doc))
            out.push_back({&doc->gameObject(), true});
    for (CoinItemManager* coin : scene().findObjectsOfType<CoinItemManager>())
        if (!picked(*coin))
            out.push_back({&coin->gameObject(), false});
    return out;
}

bool AutoplayBot::setAside(const GameObject* object) const
{
    return std::any_of(setAside_.begin(), setAside_.end(), [&](const Ref<GameObject>& r) { return r.get() == object; });
}

GameObject* AutoplayBot::chooseTarget()
{
    std::vector<Candidate> all = candidates();
    const auto stillThere = [&](const GameObject* object) {
        return std::any_of(all.begin(), all.end(), [&](const Candidate& c) { return c.object == object; });
    };
    GameObject* current = target_.get();
    // A collected item is no longer among the candidates, so its loss forces a new choice at once
    // instead of after repathSeconds.
    const bool keep = current && stillThere(current) && !setAside(current) && sinceRepath_ < repathSeconds;
    if (keep)
        return current;
    // Once every candidate has been set aside, all of them get another try. The test is also true
    // for an empty list, where clearing does no harm to the choice.
    if (std::all_of(all.begin(), all.end(), [&](const Candidate& c) { return setAside(c.object); }))
        setAside_.clear();

    const Vec3 here = transform().position();
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all)
    {
        if (setAside(c.object))
            continue;
        // With coinDetour at 4, a coin 3 m away scores -997 and beats a document at 2 m, while a
        // coin at 6 m scores 1006 and loses to a document at 50 m.
        const float d = Vec3::distance(here, c.object->transform().position());
        // A near coin comes first; otherwise the nearest document, and coins
        // only once the documents are done (they never are: the win ends it).
        const float score = c.isDoc ? d : (d <= coinDetour ? d - 1000.0f : d + 1000.0f);
        if (score < bestScore)
        {
            bestScore = score;
            best = c.object;
        }
    }
    // Staying on a target that is still as good avoids swapping between two.
    if (current && stillThere(current) && !setAside(current) && best != current)
    {
        const float d = Vec3::distance(here, current->transform().position());
        const bool currentIsNearCoin = !current->getComponent<DocumentItemManager>() && d <= coinDetour;
        const bool bestIsNearCoin = best && !best->getComponent<DocumentItemManager>() &&
                                    Vec3::distance(here, best->transform().position()) <= coinDetour;
        // The current target gives way only to a coin in range, and only if it is not such a coin
        // itself. A document 9 m away is therefore kept although another is now 5 m away.
        if (currentIsNearCoin || !bestIsNearCoin)
            best = current;
    }
    // Progress is reset only for a different target; otherwise every repath would restart the
    // give-up timer. The huge bestDistance_ makes the first measurement count as progress.
    if (best != current)
    {
        target_ = Ref<GameObject>(best);
        targetName_ = best ? best->name() : std::string();
        bestDistance_ = std::numeric_limits<float>::max();
        sinceProgress_ = 0.0f;
    }
    // Cleared even when the target stays the same, so the route is planned again from the present
    // position.
    path_.clear();
    sinceRepath_ = 0.0f;
    return best;
}

void AutoplayBot::trackProgress(float distance)
{
    // Measured against the best distance so far, not the last frame's: from a best of 5 m only a
    // value below 4.75 m counts. Slow but steady headway still adds up, and jitter on the spot
    // does not.
    if (distance < bestDistance_ - 0.25f)
    {
        bestDistance_ = distance;
        sinceProgress_ = 0.0f;
        return;
    }
    sinceProgress_ += time().deltaTime();
    if (sinceProgress_ < giveUpSeconds)
        return;
    // The reference must be stored before target_ is emptied. With no current target, the next
    // chooseTarget call picks another and resets the timer.
    setAside_.push_back(target_);
    target_ = {};
    targetName_.clear();
}

Vec3 AutoplayBot::nextCorner(Vec3 from, Vec3 goal)
{
    const CharacterController* cc = fpc_->characterController();
    // The body's position is taken as the capsule's centre, so half the height is subtracted to
    // start the path at floor level.
    const Vec3 feet = from - Vec3{0.0f, cc ? cc->height * 0.5f : 0.0f, 0.0f};
    if (path_.corners.empty())
        NavMesh::calculatePath(scene(), feet, goal, path_);
    // Without a path, straight at it: a level with no mesh still gets tried.
    if (path_.corners.empty())
    {
        trackProgress(Vec3::distance(from, goal));
        return goal;
    }
    auto& corners = path_.corners;
    // Reached corners are removed from the front, so the first one left is the next to walk to.
    // When none remain the goal itself is used, and the next call plans again.
    while (!corners.empty() && floorDistance(feet, corners.front()) <= arriveDistance)
        corners.erase(corners.begin());
    float left = Vec3::distance(from, goal);
    if (!corners.empty())
    {
        // The length left along the route, not the straight line, measures progress. A path that
        // first leads away from the goal then still counts as headway.
        left = floorDistance(feet, corners.front()) + floorDistance(corners.back(), goal);
        for (size_t i = 1; i < corners.size(); ++i)
            left += floorDistance(corners[i - 1], corners[i]);
    }
    trackProgress(left);
    return corners.empty() ? goal : corners.front();
}

void AutoplayBot::steer(Vec3 towards)
{
    FirstPersonController& player = *fpc_;
    const Transform& body = transform();
    const Vec3 dir = flat(towards - body.position());
    // Too short a vector gives no usable direction to normalize.
    if (dir.length() < 1e-3f)
    {
        standStill();
        return;
    }
    Vec3 way = dir.normalized();
    // Stalled (a loose crate, a jamb): jump and veer off to alternate sides
    // until the way clears or the target is set aside.
    const bool stalled = sinceProgress_ > stallSeconds;
    player.isJump = stalled;
    if (stalled)
    {
        // The side flips every stallSeconds. With a value of 1, a stall of 1.5 s gives -70 degrees
        // and one of 2.5 s gives +70.
        const float side = int(sinceProgress_ / stallSeconds) % 2 == 0 ? 1.0f : -1.0f;
        way = Quat::angleAxis(side * 70.0f, Vec3::up()) * way;
    }
    // Walk input in the body's frame, so it walks the right way while the
    // view is still turning.
    player.walkAxies = {Vec3::dot(way, flat(body.right()).normalized()),
                        Vec3::dot(way, flat(body.forward()).normalized())};
    // Passing x before z gives the heading around the y axis, with 0 along +z and 90 along +x.
    const float wanted = std::atan2(way.x, way.z) * Mathf::Rad2Deg;
    // deltaAngle takes the short way round: from 350 to 10 degrees is +20, which a turnPerFrame of
    // 12 cuts to 12.
    const float turn = std::clamp(Mathf::deltaAngle(body.localEulerAngles().y, wanted), -turnPerFrame, turnPerFrame);
    // The turn is divided by the player's sensitivity setting; a setting of zero gives no turn
    // instead of a division by zero.
    const float sensitivity = MouseLook::xSensOption;
    player.m_MouseLook.lookAxies = {sensitivity > 0.0f ? turn / sensitivity : 0.0f, 0.0f};
}

void AutoplayBot::standStill()
{
    if (FirstPersonController* player = fpc_.get())
    {
        player->walkAxies = {};
        player->m_MouseLook.lookAxies = {};
        player->isJump = false;
    }
}

void installAutoplayDump(Runtime& runtime)
{
    DumpRegistry* registry = runtime.service<DumpRegistry>();
    if (!registry)
        return;
    // The callback holds the runtime by reference, so the runtime must outlive it. It looks up the
    // active scene on each dump and so follows scene changes.
    registry->addStateContributor([&runtime](nlohmann::json& state) {
        Scene* scene = runtime.scenes().activeScene();
        if (!scene)
            return;
        if (const AutoplayBot* bot = scene->findObjectOfType<AutoplayBot>())
            bot->dump(state["AutoplayBot"]);
    });
}

} // namespace hf
