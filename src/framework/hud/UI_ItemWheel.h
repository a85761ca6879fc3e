#pragma once
// The radial menu of the holster's slots. Holding its key opens it (unless
// the player aims, heals or something else holds the view) and locks the
// view; the mouse then steers a direction whose angle highlights a wheel
// slot, with the item's name and description shown. Releasing the key
// selects the highlighted slot in the holster and closes the wheel. Each
// toggle waits for the cooldown; time slows while it is open.
//
// The interface root's ItemWheel activity is the wheel's open state: its
// tryers are this component's, and screen effects listen to it.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "framework/items/ItemContainer.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"

#include <string>
#include <vector>

namespace hf
{
class AudioSource;
class GameObject;
class Label;
class RectTransform;
} // namespace hf

namespace Travane
{

class Panel;
class UI_WheelSlot;

class UI_ItemWheel : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_ItemWheel)

public:
    // Set in the scene.
    std::string m_HolsterContainerName;
    hf::KeyCode m_ItemWheelKey = hf::KeyCode::Q;
    // The input map's button for the wheel; holding it works as the key does.
    std::string m_ItemWheelButton = "ItemWheel";
    hf::Ref<Panel> m_Panel;
    float m_ToggleCooldown = 0.25f;
    float m_Sensitivity = 3.0f;
    float m_Range = 3.0f;
    hf::Ref<hf::Label> m_DescriptionText;
    hf::Ref<hf::Label> m_ItemNameText;
    hf::Ref<hf::GameObject> m_TileSeparator;
    bool m_EnableWheelArrow = false;
    // The interface cannot rotate a picture, so the arrow is a marker that
    // travels round the centre at this radius (canvas units).
    hf::Ref<hf::RectTransform> m_WheelArrow;
    float m_WheelArrowRadius = 0.0f;
    bool m_SlowDownTime = true;
    float m_SlowDownTimeMultiplier = 0.35f;
    float m_SlowDownTimeSpeed = 3.0f;
    float m_BackgroundAudioVolume = 0.25f;
    hf::Ref<hf::AudioSource> m_AudioSource;

    bool IsOpen() const;
    int HighlightedSlot() const { return m_LastHighlightedSlot; }
    int SelectedSlot() const { return m_LastSelectedSlot; }
    // Degrees from straight up, counter-clockwise, of the steered direction.
    float SelectionAngle() const { return m_SelectionAngle; }
    const std::vector<hf::Ref<UI_WheelSlot>>& WheelSlots() const { return m_WheelSlots; }
    ItemContainer* HolsterContainer() const { return m_HolsterContainer.get(); }

    void awake() override;
    void OnAttachment() override;
    void update() override;
    void onDestroy() override;

    // The tryers of the root's ItemWheel activity.
    bool TryStart_ItemWheelInspection();
    bool TryStop_ItemWheelInspection();

private:
    bool KeyHeld() const;
    void ToggleByKey();
    void WhileVisible();
    void WhenHidden();
    int ComputeHighlightedSlot();
    void HandleSlotHighlighting(int index);
    void HandleSlotSelection(const int& index);
    void ShowSlotInformation(int index);
    void EaseTimeScale();
    void SetCursorLocked();
    UI_WheelSlot* WheelSlot(int index) const;
    float Now() const;

    std::vector<hf::Ref<UI_WheelSlot>> m_WheelSlots;
    ItemContainerPtr m_HolsterContainer;
    int m_LastHighlightedSlot = 0;
    int m_LastSelectedSlot = -1;
    hf::Vec2 m_CursorPos{};
    hf::Vec2 m_DirectionOfSelection{};
    float m_SelectionAngle = 0.0f;
    float m_NextTimeCanToggleWheel = 0.0f;
    bool m_IsVisible = false;
    float m_TimeScaleTarget = 1.0f;
    bool m_EasingTime = false;
};

// Degrees from straight up to the direction, counter-clockwise, 0 to 360.
float WheelAngle(hf::Vec2 direction);

} // namespace Travane
