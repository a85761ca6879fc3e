#pragma once
// A hint drawn at random every five seconds onto the loading screen's label,
// from the moment the scene opens (the label shows only after the tap). The
// same hint may come twice in a row.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace hf
{

class Label;

class LoadingRandomHints : public Component
{
    HF_COMPONENT(LoadingRandomHints)
public:
    static constexpr float kHintSeconds = 5.0f;

    Ref<Label> hintText;
    std::vector<std::string> hints;
    bool isHitSet = false;
    int currentHintIndex = 0;

    void update() override;

private:
    Sequence C_NextHintLater();
    bool warnedEmpty_ = false;
};

} // namespace hf
