#pragma once
// What pickups tell the player: the texts of the pick-up and full-inventory
// notices, and where they go. Every notice is kept in the runtime's recent
// list (for the state dump) and shown by the scene's message display.
#include "framework/items/Item.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"

#include <deque>
#include <string>

namespace hf
{
class Component;
}

namespace Travane
{

// "#RRGGBB": each channel clamped to 0..1, times 255, rounded half to even;
// alpha left out.
std::string ColorToText(hf::Color color);

// "<color=#FF0000>Inventory Full</color>" with the words in `fullColor`.
std::string InventoryFullMessage(hf::Color fullColor);
// "Picked up <color=#F99921>Medkit</color> x 3"; without the count for a type
// that never stacks, whatever the instance's stack.
std::string PickedUpMessage(const Item& item, hf::Color nameColor);

struct PickupNotice
{
    std::string text;
    hf::Color color;
    float lineHeight = 16.0f;
};

// The last few notices of one runtime, newest last.
class PickupMessageLog : public hf::RuntimeService
{
public:
    static constexpr size_t kKept = 8;

    void Add(PickupNotice notice);
    const std::deque<PickupNotice>& Recent() const { return m_Recent; }

private:
    std::deque<PickupNotice> m_Recent;
};

// Records the notice and hands it to the scene's message display.
void PushPickupMessage(hf::Component& from, const std::string& message, hf::Color color, float lineHeight);

} // namespace Travane
