#include "platform/ui/UiImage.h"

#include <cmath>

namespace hf
{

bool radialFillCovers(Vec2 p, float fillAmount, int origin, bool clockwise)
{
    if (fillAmount >= 1.0f)
        return true;
    if (fillAmount <= 0.0f)
        return false;
    Vec2 d{p.x - 0.5f, p.y - 0.5f};
    // Angle measured from the origin direction, in the fill's turning sense.
    float start = 0;
    switch (origin & 3)
    {
    case 0: start = -Mathf::Pi * 0.5f; break; // bottom
    case 1: start = 0.0f; break;              // right
    case 2: start = Mathf::Pi * 0.5f; break;  // top
    case 3: start = Mathf::Pi; break;         // left
    }
    float a = std::atan2(d.y, d.x) - start;
    if (clockwise)
        a = -a;
    a = std::fmod(a, 2.0f * Mathf::Pi);
    if (a < 0)
        a += 2.0f * Mathf::Pi;
    return a <= fillAmount * 2.0f * Mathf::Pi;
}

void UiImage::draw(UiDrawContext& context, RectTransform& rect)
{
    Color c = drawnColor(context.alpha);
    if (c.a <= 0)
        return;
    UiRect r = rect.screenRect();
    if (type == ImageType::Simple || fillAmount_ >= 1.0f)
    {
        context.list.quad(toDrawRect(r, context.screenHeight), c, sprite, uv);
        return;
    }
    if (fillAmount_ <= 0.0f)
        return;

    // Sub-rectangle in 0..1 of the element (y up) with the matching picture part.
    auto part = [&](float x0, float y0, float x1, float y1) {
        UiRect sub{{r.min.x + r.width() * x0, r.min.y + r.height() * y0},
                   {r.min.x + r.width() * x1, r.min.y + r.height() * y1}};
        // Texture v runs down: the element's top (y1) is at the uv rectangle's top.
        Rect subUv{uv.x + uv.w * x0, uv.y + uv.h * (1.0f - y1), uv.w * (x1 - x0), uv.h * (y1 - y0)};
        context.list.quad(toDrawRect(sub, context.screenHeight), c, sprite, subUv);
    };

    const float f = fillAmount_;
    switch (fillMethod)
    {
    case FillMethod::Horizontal:
        if (fillOrigin == 1)
            part(1.0f - f, 0, 1, 1);
        else
            part(0, 0, f, 1);
        return;
    case FillMethod::Vertical:
        if (fillOrigin == 1)
            part(0, 1.0f - f, 1, 1);
        else
            part(0, 0, 1, f);
        return;
    case FillMethod::Radial360:
    {
        // Columns of cells, merged into runs; fine enough for icons and dials.
        constexpr int kCells = 32;
        const float step = 1.0f / kCells;
        for (int i = 0; i < kCells; ++i)
        {
            int runStart = -1;
            for (int j = 0; j <= kCells; ++j)
            {
                bool in = j < kCells && radialFillCovers({(float(i) + 0.5f) * step, (float(j) + 0.5f) * step}, f,
                                                         fillOrigin, fillClockwise);
                if (in && runStart < 0)
                    runStart = j;
                if (!in && runStart >= 0)
                {
                    part(float(i) * step, float(runStart) * step, float(i + 1) * step, float(j) * step);
                    runStart = -1;
                }
            }
        }
        return;
    }
    }
}

} // namespace hf
