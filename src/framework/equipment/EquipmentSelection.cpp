/*
 * Routes digit keys, wheel steps and items newly put into the holster through the container's
 * SelectedSlot, whose change listener, TrySelectSlot, asks the player to equip that slot's item.
 * Respawning and dropping skip SelectedSlot and make their equip request directly. The digit keys
 * and the wheel share one timer, m_NextTimeCanSelect, so a choice made with either holds off the
 * other. start has to find the container first; without it the listeners for it are not added and
 * update does nothing.
 */
#include "framework/equipment/EquipmentSelection.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/ContainerLookup.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <optional>

namespace Travane
{
namespace
{
// Holster changes this soon after start are the startup inventory filling in.
constexpr float kStartupSelectionPause = 0.3f;

// The number a digit key pressed this frame stands for.
std::optional<int> DigitDown(const hf::Input& input)
{
    // Counts upward from 0, so when two digits go down in the same frame the lower one wins. The
    // number row and the keypad count alike.
    for (int n = 0; n <= 9; ++n)
        if (input.getKeyDown(hf::KeyCode(int(hf::KeyCode::Alpha0) + n)) ||
            input.getKeyDown(hf::KeyCode(int(hf::KeyCode::Keypad0) + n)))
            return n;
    return std::nullopt;
}
} // namespace

float EquipmentSelection::Now() const { return FrameworkContext::Of(*this).Now(); }

// The order matters: TrySelectSlot is attached before the first selection is written, so that
// write already leads to an equip request. OnHolsterContainerUpdate is attached after it.
void EquipmentSelection::start()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    m_HolsterContainer = FindContainer(player->Inventory(), m_HolsterContainerName);
    player->DropItem.AddListener({this, &EquipmentSelection::OnPlayerDropItem});
    player->Respawn.AddListener({this, &EquipmentSelection::OnPlayerRespawn});

    if (m_HolsterContainer)
    {
        m_HolsterContainer->SelectedSlot.AddChangeListener({this, &EquipmentSelection::TrySelectSlot});
        const int held = m_HolsterContainer->GetPositionOfItem(player->EquippedItem.Get());
        const ItemPtr& equipped = player->EquippedItem.Get();
        // An item already in the player's hands keeps its slot if the holster contains it.
        // Otherwise the selection falls back to m_FirstSelected, which counts from 1 while slots
        // count from 0: 1 becomes slot 0.
        m_HolsterContainer->SelectedSlot.SetAndForceUpdate(equipped && held >= 0 ? held : m_FirstSelected - 1);
        m_HolsterContainer->Changed.AddListener({this, &EquipmentSelection::OnHolsterContainerUpdate});
    }
    // With a start at 10.0 s, holster changes up to and including 10.3 s select nothing, so the
    // items filled in at startup don't replace the first selection one after another.
    m_CanSelectTime = Now() + kStartupSelectionPause;
}

void EquipmentSelection::onDestroy()
{
    if (Travane::Player* player = Player())
    {
        player->DropItem.RemoveListener({this, &EquipmentSelection::OnPlayerDropItem});
        player->Respawn.RemoveListener({this, &EquipmentSelection::OnPlayerRespawn});
    }
    if (m_HolsterContainer)
    {
        m_HolsterContainer->SelectedSlot.RemoveChangeListener({this, &EquipmentSelection::TrySelectSlot});
        m_HolsterContainer->Changed.RemoveListener({this, &EquipmentSelection::OnHolsterContainerUpdate});
    }
}

// Accepts an index outside the holster and takes the nearest slot: with 4 slots, -1 gives slot 0
// and 8 gives slot 3. An empty holster must return first, because std::clamp needs an upper bound
// no lower than its lower one.
void EquipmentSelection::TrySelectSlot(const int& index)
{
    Travane::Player* player = Player();
    if (!player || !m_HolsterContainer || m_HolsterContainer->Count() == 0)
        return;
    const int slot = std::clamp(index, 0, m_HolsterContainer->Count() - 1);
    player->EquipItem.Try((*m_HolsterContainer)[slot].Item(), false);
}

// Asks for the equip directly, so it doesn't depend on whether the selected index changes.
void EquipmentSelection::OnPlayerRespawn() { TrySelectSlot(m_FirstSelected - 1); }

void EquipmentSelection::OnPlayerDropItem(const ItemPtr&)
{
    if (Travane::Player* player = Player())
        player->EquipItem.Try(nullptr, true);
}

// Reacts only to slots that now hold an item; a slot being emptied leaves the selection alone. The
// update is forced so that an item landing in the slot already selected is equipped too.
void EquipmentSelection::OnHolsterContainerUpdate(ItemSlot* slot)
{
    if (!m_HolsterContainer || !slot || !slot->HasItem() || !(Now() > m_CanSelectTime))
        return;
    const int position = m_HolsterContainer->GetPositionOfItem(slot->Item());
    if (position >= 0)
        m_HolsterContainer->SelectedSlot.SetAndForceUpdate(position);
}

void EquipmentSelection::update()
{
    Travane::Player* player = Player();
    const hf::Input* input = runtime().service<hf::Input>();
    if (!player || !m_HolsterContainer || player->Healing.Active())
        return;
    const float now = Now();
    if (input)
        SelectByDigits(*input, now);
    if (m_EnableScrolling && !player->Pause.Active())
        Scroll(*player, now);
}

// The key press itself starts the pause, whether or not it was a digit. Key 3 selects index 2; key
// 0 gives -1, which TrySelectSlot turns into slot 0.
void EquipmentSelection::SelectByDigits(const hf::Input& input, float now)
{
    if (!m_SelectByDigits || !input.anyKeyDown() || !(now > m_NextTimeCanSelect))
        return;
    if (const std::optional<int> digit = DigitDown(input))
        m_HolsterContainer->SelectedSlot.Set(*digit - 1);
    m_NextTimeCanSelect = now + m_SelectThreshold;
}

void EquipmentSelection::Scroll(Travane::Player& player, float now)
{
    const float a = player.ScrollValue.Get() * (m_InvertScrollDirection ? 1.0f : -1.0f);
    // Small wheel movements add up until they reach the threshold. With 0.3 and no inversion, two
    // readings of 0.2 go to -0.2 and then to -0.4, clamped to -0.3, which steps back by one. The
    // exact comparison below works because the clamp returns the bound itself.
    m_CurScrollValue = std::clamp(m_CurScrollValue + a, -m_ScrollThreshold, m_ScrollThreshold);
    const float side = a >= 0.0f ? m_ScrollThreshold : -m_ScrollThreshold;
    if (m_CurScrollValue != side || !(now > m_NextTimeCanSelect))
        return;
    m_CurScrollValue = 0.0f;
    StepScroll(a >= 0.0f ? 1 : -1);
    m_NextTimeCanSelect = now + m_ScrollPause;
}

void EquipmentSelection::StepScroll(int step)
{
    const int count = m_HolsterContainer->Count();
    if (count == 0)
        return;
    // The remainder of a negative number is negative in C++, hence the added count: with 4 slots,
    // stepping back from 0 gives -1, then 3.
    const auto next = [&](int index) { return ((index + step) % count + count) % count; };
    if (m_ScrollThroughEmptySlots)
    {
        m_CurrentScrollIndex = next(m_CurrentScrollIndex);
        m_HolsterContainer->SelectedSlot.Set(m_CurrentScrollIndex);
        return;
    }
    const int startIndex = m_CurrentScrollIndex;
    // Walks round the holster once at most. Coming back to the start means no other slot holds an
    // item, and the selection stays as it was.
    for (int index = next(startIndex); index != startIndex; index = next(index))
        if ((*m_HolsterContainer)[index].HasItem())
        {
            m_CurrentScrollIndex = index;
            m_HolsterContainer->SelectedSlot.Set(index);
            return;
        }
}

} // namespace Travane
