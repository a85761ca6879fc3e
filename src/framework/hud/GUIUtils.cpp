/*
 * Builds interface objects in code: both public functions go through CreateUnder, which makes the
 * object and its rectangle, and then add the image or label to it.
 */
#include "framework/hud/GUIUtils.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace Travane::GUIUtils
{

namespace
{
// With stretch, the anchors sit on the parent's opposite corners and a zero sizeDelta makes the
// rectangle exactly as large as the parent, following it when it resizes; size is then ignored,
// which is why CreateTextUnder passes an empty one.
hf::GameObject& CreateUnder(const std::string& name, hf::Transform& parent, hf::Vec2 offset, hf::Vec2 size,
                            bool stretch)
{
    hf::GameObject& o = parent.gameObject().scene().createObject(name, &parent);
    o.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    o.addComponent<hf::RectTransform>([&](hf::RectTransform& r) {
        r.pivot = {0.5f, 0.5f};
        if (stretch)
        {
            r.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            r.sizeDelta = {};
        }
        else
            r.sizeDelta = size;
        r.anchoredPosition = offset;
    });
    return o;
}
} // namespace

hf::UiImage& CreateImageUnder(const std::string& name, hf::Transform& parent, hf::Vec2 offset, hf::Vec2 size)
{
    return CreateUnder(name, parent, offset, size, false).addComponent<hf::UiImage>();
}

hf::Label& CreateTextUnder(const std::string& name, hf::Transform& parent, hf::TextAlign anchor, hf::Vec2 offset)
{
    return CreateUnder(name, parent, offset, {}, true).addComponent<hf::Label>(
        [&](hf::Label& l) { l.alignment = anchor; });
}

} // namespace Travane::GUIUtils
