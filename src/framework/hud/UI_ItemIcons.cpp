/*
 * Looks up item pictures in one map by icon name and falls back step by step: an unknown name or a
 * null item gives m_MissingIcon, and a scene without the component gives 0.
 */
#include "framework/hud/UI_ItemIcons.h"

#include "framework/core/FrameworkContext.h"
#include "framework/items/ItemInfo.h"

namespace Travane
{

hf::TextureId UI_ItemIcons::IconFor(const std::string& iconName) const
{
    const auto found = m_Icons.find(iconName);
    return found != m_Icons.end() ? found->second : m_MissingIcon;
}

hf::TextureId UI_ItemIcons::IconFor(const ItemInfo* info) const
{
    return info ? IconFor(info->Icon()) : m_MissingIcon;
}

hf::TextureId ItemIcon(const hf::Component& asking, const ItemInfo* info)
{
    const UI_ItemIcons* icons = FrameworkContext::Of(asking).Find<UI_ItemIcons>();
    return icons ? icons->IconFor(info) : 0;
}

} // namespace Travane
