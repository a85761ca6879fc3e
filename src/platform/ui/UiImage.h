#pragma once
// A picture (or a flat colour when there is none) over the element's
// rectangle, optionally filled only in part: horizontally, vertically or
// radially, by fillAmount in [0, 1]. The pointer is tested against the whole
// rectangle whatever the fill.
#include "platform/render/Draw2D.h"
#include "platform/ui/Graphic.h"

namespace hf
{

enum class ImageType
{
    Simple,
    Filled,
};

enum class FillMethod
{
    Horizontal, // origin 0 left, 1 right
    Vertical,   // origin 0 bottom, 1 top
    Radial360,  // origin 0 bottom, 1 right, 2 top, 3 left
};

class UiImage : public Graphic
{
    HF_COMPONENT(UiImage)
public:
    TextureId sprite = 0;
    Rect uv{0, 0, 1, 1};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v) { fillAmount_ = Mathf::clamp01(v); }

    void draw(UiDrawContext& context, RectTransform& rect) override;

private:
    float fillAmount_ = 1.0f;
};

// Whether the point (0..1 across the rectangle, y up) is inside a radial fill.
bool radialFillCovers(Vec2 point01, float fillAmount, int origin, bool clockwise);

} // namespace hf
