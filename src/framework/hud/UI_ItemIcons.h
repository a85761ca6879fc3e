#pragma once
// The pictures of the items' icons by icon name (ItemInfo::Icon), for every
// widget that shows an item. A scene-wide single instance, found through the
// framework context; the content registers the pictures.
#include "platform/core/Component.h"
#include "platform/render/Draw2D.h"

#include <string>
#include <unordered_map>

namespace Travane
{

struct ItemInfo;

class UI_ItemIcons : public hf::Component
{
    HF_COMPONENT(UI_ItemIcons)

public:
    // Set in the scene: icon name -> picture.
    std::unordered_map<std::string, hf::TextureId> m_Icons;
    // Shown for an item whose icon has no picture (0: a flat square).
    hf::TextureId m_MissingIcon = 0;

    hf::TextureId IconFor(const std::string& iconName) const;
    hf::TextureId IconFor(const ItemInfo* info) const;
};

// The icon of the item type through the scene's icon set; the missing
// picture (0) without one.
hf::TextureId ItemIcon(const hf::Component& asking, const ItemInfo* info);

} // namespace Travane
