#pragma once
// One picture drawn at random for the loading screen when it starts.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Draw2D.h"

#include <vector>

namespace hf
{

class UiImage;

class LoadingRandomImg : public Component
{
    HF_COMPONENT(LoadingRandomImg)
public:
    Ref<UiImage> loadingImg;
    std::vector<TextureId> imgs;

    void start() override;

    // The index drawn at start, -1 before or without pictures.
    int chosen() const { return chosen_; }

private:
    int chosen_ = -1;
};

} // namespace hf
