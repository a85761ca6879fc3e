#pragma once
// Furnishes one room of a generated maze when the room is created: a number
// of passes (the difficulty's maxTimeRandomItems), each drawing a chance and
// creating one or two prop templates by it, every prop put on a free anchor
// of the room. An anchor holds one prop. When the anchors run out the
// remaining props are not created, and the room says so once in the log.
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{

class RoomsPropsGenerator : public Component
{
    HF_COMPONENT(RoomsPropsGenerator)
public:
    // Prop templates; entries 0, 1 and 3 are used, 2 never.
    std::vector<TemplateRef> items;
    float minChance = 0.0f;
    float maxChance = 1.0f;
    int generateMaxTime = 0;
    // Free anchors; each used at most once.
    std::vector<Ref<Transform>> itemsRandomPos;
    int generateCurrentTime = 0;

    void awake() override;

    // One pass: a chance draw in [minChance, maxChance] and its templates.
    void GenerateProps();
    // Stands `item` on a random free anchor and takes that anchor.
    void PositionItem(GameObject& item);

    // The props this room holds, in creation order.
    const std::vector<Ref<GameObject>>& placed() const { return placed_; }
    bool ranOutOfAnchors() const { return ranOut_; }

private:
    void create(int itemIndex);
    void dropDeadAnchors();

    std::vector<Ref<GameObject>> placed_;
    bool ranOut_ = false;
};

} // namespace hf
