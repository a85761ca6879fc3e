#pragma once
// A scene-wide list of short upper-case notices (what was picked up, a full
// inventory) that fade out after a delay and are then removed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <string>
#include <vector>

namespace hf
{
class CanvasGroup;
class GameObject;
class Transform;
} // namespace hf

namespace Travane
{

class UI_MessageDisplayer : public hf::Component
{
    HF_COMPONENT(UI_MessageDisplayer)

public:
    // Set in the scene: the recipe of one message (a Label and a CanvasGroup
    // on its root) and where the messages are listed, newest last.
    hf::TemplateRef m_MessageTemplate;
    hf::Ref<hf::Transform> m_MessageParent;
    hf::Color m_BaseMessageColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    float m_FadeDelay = 3.0f;
    // Alpha per second.
    float m_FadeSpeed = 0.3f;

    // A colour of all zeros stands for the base colour.
    void PushMessage(const std::string& message, hf::Color color, float lineHeight);

    struct Shown
    {
        std::string text;
        float alpha;
    };
    // The messages on screen, oldest first.
    std::vector<Shown> Messages() const;

private:
    hf::Sequence C_FadeMessage(hf::Ref<hf::GameObject> message, hf::Ref<hf::CanvasGroup> group);

    std::vector<hf::Ref<hf::GameObject>> m_Messages;
};

// Upper case outside rich-text tags: "<color=#ff0000>Full</color>" keeps its tags.
std::string UpperCaseText(const std::string& text);

} // namespace Travane
