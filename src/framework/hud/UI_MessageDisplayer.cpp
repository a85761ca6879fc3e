/*
 * Builds each notice from a template and gives it its own fade sequence, which waits, lowers the
 * group's alpha and destroys the object. m_Messages holds references that turn empty once their
 * object is gone. PushMessage prunes those before adding, and Messages skips them when reading.
 */
#include "framework/hud/UI_MessageDisplayer.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"

#include <algorithm>
#include <cctype>

namespace Travane
{

std::string UpperCaseText(const std::string& text)
{
    std::string out = text;
    bool inTag = false;
    for (char& c : out)
    {
        // The brackets switch the tag state and are left as they are, so "<b>Full</b>" becomes
        // "<b>FULL</b>".
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

void UI_MessageDisplayer::PushMessage(const std::string& message, hf::Color color, float lineHeight)
{
    // Alpha is part of the sum, so opaque black gives 1 and stays black.
    const float sqr = color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a;
    if (sqr < 1e-10f)
        color = m_BaseMessageColor;
    if (!m_MessageTemplate)
        return;
    hf::GameObject& copy = scene().instantiate(*m_MessageTemplate, m_MessageParent.get());
    copy.setActive(true);
    copy.transform().setAsLastSibling();
    hf::Label* label = copy.getComponentInChildren<hf::Label>();
    hf::CanvasGroup* group = copy.getComponent<hf::CanvasGroup>();
    if (!label || !group)
        return;
    label->setText(UpperCaseText(message));
    // The label is kept opaque and the requested alpha goes to the group, so transparency is not
    // applied twice and the fade has one value to change.
    label->color = color.withAlpha(1.0f);
    hf::LayoutElement* element = copy.getComponent<hf::LayoutElement>();
    if (!element)
        element = &copy.addComponent<hf::LayoutElement>();
    element->preferredHeight = lineHeight;
    group->alpha = color.a;
    std::erase_if(m_Messages, [](const hf::Ref<hf::GameObject>& m) { return !m; });
    m_Messages.emplace_back(&copy);
    startSequence(C_FadeMessage(hf::Ref<hf::GameObject>(&copy), hf::Ref<hf::CanvasGroup>(group)));
}

hf::Sequence UI_MessageDisplayer::C_FadeMessage(hf::Ref<hf::GameObject> message, hf::Ref<hf::CanvasGroup> group)
{
    co_await hf::Wait(m_FadeDelay);
    // The group is fetched again after each wait, since the message can be destroyed between
    // frames.
    while (hf::CanvasGroup* g = group.get())
    {
        if (g->alpha <= 0.0f)
            break;
        // With the defaults a message at alpha 1 stays 3 seconds, then takes about 3.3 more to
        // fade at 0.3 per second.
        g->alpha = std::max(0.0f, g->alpha - m_FadeSpeed * time().deltaTime());
        co_await hf::NextFrame();
    }
    if (hf::GameObject* o = message.get())
        o->scene().destroy(*o);
}

std::vector<UI_MessageDisplayer::Shown> UI_MessageDisplayer::Messages() const
{
    std::vector<Shown> out;
    for (const hf::Ref<hf::GameObject>& ref : m_Messages)
        if (const hf::GameObject* o = ref.get())
        {
            const hf::Label* label = o->getComponentInChildren<hf::Label>();
            const hf::CanvasGroup* group = o->getComponent<hf::CanvasGroup>();
            if (label && group)
                out.push_back({label->text(), group->alpha});
        }
    return out;
}

} // namespace Travane
