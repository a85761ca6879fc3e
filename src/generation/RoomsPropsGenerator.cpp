/*
 * Fills a room with props during awake. Each pass draws a chance that selects template indices;
 * create makes the prop and PositionItem moves it to a random anchor, which then leaves the free
 * list. That shrinking list is shared by all passes and limits how many props the room can hold.
 */
#include "generation/RoomsPropsGenerator.h"

#include "level/GameplayWaveSimulator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hf
{

namespace
{

// Rounds to whole metres for log text, so 9.6 reads as 10.
std::string where(Vec3 p)
{
    auto metres = [](float v) { return std::to_string(int(std::lround(v))); };
    return "(" + metres(p.x) + ", " + metres(p.y) + ", " + metres(p.z) + ")";
}

} // namespace

void RoomsPropsGenerator::awake()
{
    generateMaxTime = GameplayWaveSimulator::maxTimeRandomItems;
    while (generateCurrentTime < generateMaxTime)
    {
        GenerateProps();
        ++generateCurrentTime;
    }
}

void RoomsPropsGenerator::GenerateProps()
{
    const float chance = Random::range(minChance, maxChance);
    // Negative draws need a minChance below 0, and a draw above 1 creates nothing. With the
    // default range of 0 to 1, nearly all draws fall between the ends and go to the switch.
    if (chance < 0.0f)
    {
        create(0);
        create(3);
    }
    else if (chance == 0.0f)
    {
        create(1);
        create(3);
    }
    else if (chance < 1.0f)
    {
        // The upper bound is excluded, so the draw is 0 to 4. Items 0 and 3 together have two of
        // the five outcomes, the other choices one each.
        switch (Random::range(0, 5))
        {
        case 1:
            create(1);
            create(3);
            break;
        case 2: create(3); break;
        case 3:
            create(0);
            create(1);
            break;
        default: // 0 and 4
            create(0);
            create(3);
            break;
        }
    }
    else if (chance == 1.0f)
        create(3);
}

void RoomsPropsGenerator::create(int itemIndex)
{
    // Anchors are checked before the prop is made, so PositionItem finds one free for it.
    dropDeadAnchors();
    if (itemsRandomPos.empty())
    {
        // A prop without an anchor would stand in the middle of the room.
        // Named by place as well: a room gets its cell in its name only after this.
        if (!ranOut_)
            Log::warning("RoomsPropsGenerator '" + gameObject().name() + "' at " + where(transform().position()) +
                         ": no free anchor left, further props are not placed");
        ranOut_ = true;
        return;
    }
    const TemplateRef* item = itemIndex < int(items.size()) ? &items[size_t(itemIndex)] : nullptr;
    if (!item || !*item)
    {
        Log::warning("RoomsPropsGenerator '" + gameObject().name() + "': no prop template at items[" +
                     std::to_string(itemIndex) + "]");
        return;
    }
    GameObject& prop = scene().instantiate(**item, transform().position(), Quat::identity(), &transform());
    PositionItem(prop);
}

void RoomsPropsGenerator::PositionItem(GameObject& item)
{
    dropDeadAnchors();
    if (itemsRandomPos.empty())
        return;
    const int k = Random::range(0, int(itemsRandomPos.size()));
    // The parent is set first because the zero local position then means the anchor's own
    // position.
    item.transform().setParent(itemsRandomPos[size_t(k)].get(), true);
    item.transform().setLocalPosition({});
    itemsRandomPos.erase(itemsRandomPos.begin() + k);
    placed_.emplace_back(item);
}

void RoomsPropsGenerator::dropDeadAnchors()
{
    // Removing dead references first means the random index can only pick a live anchor.
    std::erase_if(itemsRandomPos, [](const Ref<Transform>& anchor) { return !anchor; });
}

} // namespace hf
