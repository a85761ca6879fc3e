#pragma once
// How one kind of crosshair looks and how strongly the player's state widens
// it. Held items name one by index (their CrosshairID).
#include "framework/hud/UI_Spring.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace Travane
{

struct UI_CrosshairInfo
{
    struct Sprite
    {
        hf::TextureId Picture = 0; // 0: the crosshair's empty picture
        hf::Vec2 Size{};
    };

    struct Graphics
    {
        hf::Color NormalColor = hf::Color::white();
        hf::Color OnEntityColor{1.0f, 0.25f, 0.2f, 1.0f};
        hf::Color UnusableColor{0.5f, 0.5f, 0.5f, 0.6f};
        bool ShowWhenAiming = false;
        // Degrees about the screen axis.
        float PivotRotation = 0.0f;
        Sprite LeftSprite, RightSprite, CenterSprite, TopSprite, BottomSprite;
    };

    struct Scale
    {
        UI_SpringData ScaleSpringData;
        UI_SpringForce ItemUseScaleForce;
        float ScaleMultiplier = 1.0f;
        float IdleScale = 0.0f;
        float CrouchScale = 0.0f;
        float ProneScale = 0.0f;
        float WalkScale = 0.0f;
        float RunScale = 0.0f;
        float AirborneMultiplier = 1.0f;
        float AimScaleMultiplier = 1.0f;
    };

    Graphics GraphicsInfo;
    Scale ScaleInfo;
};

} // namespace Travane
