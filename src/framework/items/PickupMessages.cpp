/*
 * Builds the coloured notice texts and delivers them. Both message builders take their tag colour
 * from ColorToText; PushPickupMessage stores a finished text in the runtime's PickupMessageLog,
 * adding that service on first use, and then shows it.
 */
#include "framework/items/PickupMessages.h"

#include "framework/core/FrameworkContext.h"
#include "framework/hud/UI_MessageDisplayer.h"
#include "framework/items/ItemInfo.h"
#include "platform/core/Component.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Travane
{

namespace
{
int Byte(float channel)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
} // namespace

std::string ColorToText(hf::Color color)
{
    // Room for '#', six hex digits and the closing zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", Byte(color.r), Byte(color.g), Byte(color.b));
    return text;
}

std::string InventoryFullMessage(hf::Color fullColor)
{
    return "<color=" + ColorToText(fullColor) + ">Inventory Full</color>";
}

std::string PickedUpMessage(const Item& item, hf::Color nameColor)
{
    const ItemInfo* info = item.Info();
    std::string message = "Picked up <color=" + ColorToText(nameColor) + ">" + item.Name() + "</color>";
    // An item without info also gets no count.
    if (info && info->StackSize() > 1)
        message += " x " + std::to_string(item.CurrentStackSize());
    return message;
}

void PickupMessageLog::Add(PickupNotice notice)
{
    // Trimming follows the push, so a ninth notice drops the oldest.
    m_Recent.push_back(std::move(notice));
    while (m_Recent.size() > kKept)
        m_Recent.pop_front();
}

void PushPickupMessage(hf::Component& from, const std::string& message, hf::Color color, float lineHeight)
{
    hf::Runtime& runtime = from.runtime();
    PickupMessageLog* log = runtime.service<PickupMessageLog>();
    if (!log)
        log = &runtime.addService<PickupMessageLog>();
    // Logged before the display is looked up, so the notice is kept even in a scene without one.
    log->Add({message, color, lineHeight});
    if (UI_MessageDisplayer* display = FrameworkContext::Of(from).Find<UI_MessageDisplayer>())
        display->PushMessage(message, color, lineHeight);
}

} // namespace Travane
