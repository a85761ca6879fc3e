/*
 * Runs the wheel from update in a fixed order: the held key starts or stops the root's ItemWheel
 * activity, whose tryers show or hide the panel, then the panel's visibility drives steering, and
 * last the time scale is eased. m_IsVisible remembers the state already handled, so opening and
 * closing work runs once per change. m_LastHighlightedSlot follows the mouse, while
 * m_LastSelectedSlot is the slot chosen in the holster; closing turns the first into the second.
 * OnAttachment has to run before this, as it fills the wheel slots, finds the holster and installs
 * the tryers.
 */
#include "framework/hud/UI_ItemWheel.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/hud/Panel.h"
#include "framework/hud/UIManager.h"
#include "framework/hud/UI_WheelSlot.h"
#include "framework/items/Inventory.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputMap.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

namespace
{
using GraphicState = UI_WheelSlot::SelectionGraphicState;
} // namespace

// Negating x makes the angle grow to the left: up gives 0, left (-1, 0) gives 90 and down gives
// 180. Right (1, 0) comes out of atan2 as -90 and is wrapped to 270.
float WheelAngle(hf::Vec2 direction)
{
    const float angle = std::atan2(-direction.x, direction.y) * hf::Mathf::Rad2Deg;
    return angle < 0.0f ? 360.0f + angle : angle;
}

float UI_ItemWheel::Now() const { return FrameworkContext::Of(*this).Now(); }

bool UI_ItemWheel::IsOpen() const
{
    const Panel* panel = m_Panel.get();
    return panel && panel->IsVisible();
}

// Gives null for an index outside the wheel, so callers can pass -1 for "no slot" without checking
// first.
UI_WheelSlot* UI_ItemWheel::WheelSlot(int index) const
{
    return index >= 0 && index < int(m_WheelSlots.size()) ? m_WheelSlots[size_t(index)].get() : nullptr;
}

void UI_ItemWheel::awake()
{
    if (!m_AudioSource)
        m_AudioSource = hf::Ref<hf::AudioSource>(gameObject().getComponent<hf::AudioSource>());
    if (hf::RectTransform* arrow = m_WheelArrow.get(); arrow && !m_EnableWheelArrow)
        arrow->gameObject().setActive(false);
}

void UI_ItemWheel::onDestroy()
{
    // OnAttachment also calls this to drop the listener, so it must stay usable on a component
    // that lives on.
    if (m_HolsterContainer)
        m_HolsterContainer->SelectedSlot.RemoveChangeListener({this, &UI_ItemWheel::HandleSlotSelection});
}

void UI_ItemWheel::OnAttachment()
{
    if (!gameObject().activeInHierarchy())
        return;
    Travane::UIManager* root = UIManager();
    Travane::Player* player = root ? root->Player() : nullptr;
    Travane::Inventory* inventory = player ? player->Inventory() : nullptr;
    // Attaching can happen again with another player, so the listener on the former holster is
    // removed before the pointer to it is cleared.
    onDestroy();
    m_HolsterContainer = nullptr;
    if (inventory)
        for (const ItemContainerPtr& c : inventory->Containers())
            if (c->Name() == m_HolsterContainerName)
            {
                m_HolsterContainer = c;
                break;
            }
    m_WheelSlots.clear();
    // The order of the child slots fixes their index: wheel slot i shows holster slot i.
    for (UI_WheelSlot* slot : gameObject().getComponentsInChildren<UI_WheelSlot>(true))
        m_WheelSlots.emplace_back(slot);
    for (const hf::Ref<UI_WheelSlot>& slot : m_WheelSlots)
        if (slot)
            slot->SetSlotHighlights(GraphicState::Normal);
    if (m_HolsterContainer)
    {
        // The shorter side sets the limit: with 8 holster slots and 6 wheel slots, the first 6 are
        // linked.
        for (int i = 0; i < m_HolsterContainer->Count() && i < int(m_WheelSlots.size()); ++i)
            if (UI_WheelSlot* slot = WheelSlot(i))
                slot->LinkToSlot(&(*m_HolsterContainer)[i]);
        m_HolsterContainer->SelectedSlot.AddChangeListener({this, &UI_ItemWheel::HandleSlotSelection});
    }
    if (root)
    {
        root->ItemWheel.SetStartTryer({this, &UI_ItemWheel::TryStart_ItemWheelInspection});
        root->ItemWheel.SetStopTryer({this, &UI_ItemWheel::TryStop_ItemWheelInspection});
    }
}

void UI_ItemWheel::SetCursorLocked()
{
    if (hf::Input* input = runtime().service<hf::Input>())
    {
        input->setCursorLockState(hf::CursorLockMode::Locked);
        input->setCursorVisible(false);
    }
}

bool UI_ItemWheel::TryStart_ItemWheelInspection()
{
    Travane::UIManager* root = UIManager();
    Travane::Player* player = root ? root->Player() : nullptr;
    // Another screen (the inventory) holding the view keeps the wheel shut.
    if (!player || player->Aim.Active() || player->Healing.Active() || player->ViewLocked.Get() ||
        Now() < m_NextTimeCanToggleWheel)
        return false;
    if (Panel* panel = m_Panel.get())
        panel->TryShow(true);
    // The same deadline guards opening and closing: opened at 10.0 with a cooldown of 0.25, the
    // wheel cannot close before 10.25.
    m_NextTimeCanToggleWheel = Now() + m_ToggleCooldown;
    SetCursorLocked();
    if (hf::AudioSource* audio = m_AudioSource.get())
        audio->setVolume(m_BackgroundAudioVolume);
    return true;
}

// A refusal during the cooldown leaves the activity running, and ToggleByKey asks again on later
// frames while the key is up, so a quick tap still closes the wheel.
bool UI_ItemWheel::TryStop_ItemWheelInspection()
{
    if (Now() < m_NextTimeCanToggleWheel)
        return false;
    if (Panel* panel = m_Panel.get())
        panel->TryShow(false);
    // A negative index means nothing was selected or steered to, and the holster's selection is
    // then left alone.
    if (m_LastHighlightedSlot >= 0)
    {
        if (m_HolsterContainer)
            m_HolsterContainer->SelectedSlot.Set(m_LastHighlightedSlot);
        // Covers a wheel without a holster, where no listener reports the choice. If the listener
        // has already handled it, the index equals m_LastSelectedSlot and this call returns at
        // once.
        HandleSlotSelection(m_LastHighlightedSlot);
    }
    m_NextTimeCanToggleWheel = Now() + m_ToggleCooldown;
    SetCursorLocked();
    if (hf::AudioSource* audio = m_AudioSource.get())
        audio->setVolume(0.0f);
    return true;
}

bool UI_ItemWheel::KeyHeld() const
{
    const hf::Input* input = runtime().service<hf::Input>();
    if (!input)
        return false;
    // The button is looked up in the map first, so an input map without it leaves the key working
    // alone.
    return input->getKey(m_ItemWheelKey) || (input->map().findButton(m_ItemWheelButton) && input->getButton(m_ItemWheelButton));
}

void UI_ItemWheel::ToggleByKey()
{
    Travane::UIManager* root = UIManager();
    Travane::Player* player = root ? root->Player() : nullptr;
    if (!root || !player)
        return;
    const bool held = KeyHeld();
    if (held && !root->ItemWheel.Active())
    {
        // The view is locked only after the start has succeeded, because
        // TryStart_ItemWheelInspection refuses while ViewLocked is set; the lock is released only
        // once a stop has succeeded.
        if (root->ItemWheel.TryStart())
        {
            player->ViewLocked.Set(true);
            if (m_LastSelectedSlot >= 0)
                ShowSlotInformation(m_LastSelectedSlot);
        }
    }
    else if (!held && root->ItemWheel.Active() && root->ItemWheel.TryStop())
        player->ViewLocked.Set(false);
}

void UI_ItemWheel::update()
{
    ToggleByKey();
    // The panel decides what is open, so a panel hidden by other means also restores the time
    // scale.
    if (IsOpen())
        WhileVisible();
    else if (m_IsVisible)
        WhenHidden();
    EaseTimeScale();
}

void UI_ItemWheel::WhileVisible()
{
    if (!m_IsVisible)
    {
        if (m_LastSelectedSlot >= 0)
        {
            ShowSlotInformation(m_LastSelectedSlot);
            // The selected slot may have been emptied since the last opening. Its selection is
            // dropped and the index becomes -1, so closing unsteered then selects nothing.
            if (UI_WheelSlot* selected = WheelSlot(m_LastSelectedSlot); selected && !selected->HasItem())
            {
                selected->Deselect();
                selected->SetSlotHighlights(GraphicState::Normal);
                m_LastSelectedSlot = -1;
            }
        }
        // Each opening starts at the selected slot, steered from the centre:
        // closing it again unsteered keeps the selection, and the name shown
        // is always that of the slot that would be chosen.
        m_LastHighlightedSlot = m_LastSelectedSlot;
        m_DirectionOfSelection = {};
        m_IsVisible = true;
        if (m_SlowDownTime)
        {
            m_TimeScaleTarget = m_SlowDownTimeMultiplier;
            m_EasingTime = true;
        }
    }
    // A result of -1 keeps the current highlight, so a gap between slots does not clear it.
    const int highlighted = ComputeHighlightedSlot();
    if (highlighted != -1 && highlighted != m_LastHighlightedSlot)
        HandleSlotHighlighting(highlighted);
}

void UI_ItemWheel::WhenHidden()
{
    m_IsVisible = false;
    if (!m_SlowDownTime)
        return;
    m_TimeScaleTarget = 1.0f;
    m_EasingTime = true;
}

// Each frame a share of what is left; with a speed of 1 or more, at once.
void UI_ItemWheel::EaseTimeScale()
{
    if (!m_EasingTime)
        return;
    hf::Clock& clock = runtime().clock();
    const float now = clock.timeScale();
    // The share is per frame and does not depend on frame time. Going from 1 to 0.35 with a speed
    // of 0.5 gives 0.675, then 0.5125; a speed of 3 is clamped to 1 and arrives in one frame.
    float next = now + (m_TimeScaleTarget - now) * std::clamp(m_SlowDownTimeSpeed, 0.0f, 1.0f);
    // Shares alone would only creep towards the target, so the last small gap is closed to let the
    // easing end.
    if (std::fabs(next - m_TimeScaleTarget) < 1e-4f)
        next = m_TimeScaleTarget;
    clock.setTimeScale(next);
    m_EasingTime = next != m_TimeScaleTarget;
}

// Turns mouse movement into a direction and returns the first slot whose range covers its angle,
// or -1.
int UI_ItemWheel::ComputeHighlightedSlot()
{
    const hf::Input* input = runtime().service<hf::Input>();
    const hf::Vec2 axes = input ? hf::Vec2{input->getAxisRaw("Mouse X"), input->getAxisRaw("Mouse Y")} : hf::Vec2{};
    // Only the direction of the movement counts, as it is scaled to m_Range. A still mouse gives a
    // zero target, which is skipped below so that the last direction stays.
    const hf::Vec2 target = axes.length() > 1e-5f ? axes.normalized() * m_Range : hf::Vec2{};
    if (target.x != 0.0f || target.y != 0.0f)
    {
        // The clamp keeps a long frame from overshooting: 0.02 seconds at a sensitivity of 3 moves
        // 6% of the way.
        const float t = std::clamp(time().deltaTime() * m_Sensitivity, 0.0f, 1.0f);
        m_DirectionOfSelection = hf::Vec2::lerp(m_DirectionOfSelection, target, t);
        m_CursorPos = m_DirectionOfSelection;
    }
    // Not steered yet: nothing is highlighted.
    if (m_DirectionOfSelection.sqrLength() < 1e-10f)
        return -1;
    m_SelectionAngle = WheelAngle(m_DirectionOfSelection);
    if (hf::RectTransform* arrow = m_WheelArrow.get(); arrow && m_EnableWheelArrow)
    {
        // The inverse of WheelAngle: 90 degrees gives (-1, 0), placing the marker on the left.
        const float rad = m_SelectionAngle * hf::Mathf::Deg2Rad;
        arrow->anchoredPosition = hf::Vec2{-std::sin(rad), std::cos(rad)} * m_WheelArrowRadius;
    }
    for (size_t i = 0; i < m_WheelSlots.size(); ++i)
        if (const UI_WheelSlot* slot = m_WheelSlots[i].get(); slot && slot->Covers(m_SelectionAngle))
            return int(i);
    return -1;
}

void UI_ItemWheel::HandleSlotHighlighting(int index)
{
    UI_WheelSlot* slot = WheelSlot(index);
    if (!slot)
        return;
    slot->SetSlotHighlights(GraphicState::Highlighted);
    slot->Select();
    // The slot left behind loses its highlight, but the one selected in the holster stays
    // selected. With slot 2 selected, moving from 2 to 3 keeps 2 selected, and moving on to 4
    // deselects 3.
    if (UI_WheelSlot* previous = WheelSlot(m_LastHighlightedSlot); previous && m_LastHighlightedSlot != index)
    {
        if (m_LastHighlightedSlot != m_LastSelectedSlot)
            previous->Deselect();
        previous->SetSlotHighlights(GraphicState::Normal);
    }
    m_LastHighlightedSlot = index;
    ShowSlotInformation(index);
}

void UI_ItemWheel::HandleSlotSelection(const int& index)
{
    if (index == m_LastSelectedSlot)
        return;
    // An index without a wheel slot, such as -1, skips this block; the previous slot is still
    // cleared and the index recorded.
    if (UI_WheelSlot* slot = WheelSlot(index))
    {
        slot->Select();
        slot->SetSlotHighlights(GraphicState::Highlighted);
    }
    if (UI_WheelSlot* previous = WheelSlot(m_LastSelectedSlot))
    {
        previous->Deselect();
        previous->SetSlotHighlights(GraphicState::Normal);
    }
    m_LastSelectedSlot = index;
}

void UI_ItemWheel::ShowSlotInformation(int index)
{
    const UI_WheelSlot* slot = WheelSlot(index);
    // An empty or absent slot reads as "Unarmed", with no description and the separator hidden.
    const ItemPtr item = slot ? slot->Item() : nullptr;
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (hf::Label* name = m_ItemNameText.get())
        name->setText(item ? item->Name() : "Unarmed");
    if (hf::Label* description = m_DescriptionText.get())
        description->setText(info ? info->Description() : std::string());
    if (hf::GameObject* separator = m_TileSeparator.get())
        separator->setActive(bool(item));
}

} // namespace Travane
