#pragma once
// The time left of a running ability on its HUD icon: a ring that empties
// as the time runs out and the whole seconds left, rounded up.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>

namespace hf
{

class Label;
class UiImage;

class AbilityCountdown : public Component
{
    HF_COMPONENT(AbilityCountdown)
public:
    Ref<UiImage> ring;
    Ref<Label> secondsText;
    // The ability's seconds left, asked every frame while the icon shows.
    std::function<float()> secondsLeft;
    float duration = 1.0f;

    void lateUpdate() override;
};

} // namespace hf
