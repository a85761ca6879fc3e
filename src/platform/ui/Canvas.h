#pragma once
// A screen-space canvas: the root of a tree of interface elements, drawn over
// the 3D view. Its rectangle is the whole screen in canvas units; with
// ScaleWithScreenSize a canvas designed for the reference resolution keeps its
// proportions on any screen (matchWidthOrHeight 0 follows the width, 1 the
// height, between blends the two logarithmically, so portrait and landscape
// phones and desktop windows all look right).
//
// A canvas inside another canvas is part of its parent's tree; only root
// canvases are sorted (higher sortingOrder drawn later and hit first).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

class RectTransform;

enum class CanvasScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize,
};

class Canvas : public Component
{
    HF_COMPONENT(Canvas)
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f; // for ConstantPixelSize
    int sortingOrder = 0;

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFactorFor(Vec2 screenSize) const;
    // The scale factor of the last layout.
    float scaleFactor() const { return lastScale_; }
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    // Layout side.
    void setLastScale(float s) { lastScale_ = s; }

private:
    float lastScale_ = 1.0f;
};

} // namespace hf
