/*
 * Adds the inventory interface, the pickups and the item spawners to the state dump.
 * InstallInventoryHudDump registers one contributor, which at each dump passes the active scene
 * and the shared state through the Dump functions in turn. Each function writes its own top-level
 * keys and leaves them out when it finds nothing to report. Container panels, hotbar and wheel
 * share SlotsJson and SlotJson, so their slots have the same form.
 */
#include "framework/hud/InventoryHudDump.h"

#include "framework/hud/Panel.h"
#include "framework/hud/UI_Hotbar.h"
#include "framework/hud/UI_InventoryPanel.h"
#include "framework/hud/UI_ItemContainerInterface.h"
#include "framework/hud/UI_ItemDragHandler.h"
#include "framework/hud/UI_ItemWheel.h"
#include "framework/hud/UI_WheelSlot.h"
#include "framework/items/ItemPickup.h"
#include "framework/items/ItemSpawner.h"
#include "framework/items/PickupMessages.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"

#include <nlohmann/json.hpp>

namespace Travane
{

namespace
{

// Empty marker service: finding it means that the contributor is already registered.
class InventoryHudDumpInstalled : public hf::RuntimeService
{};

// An empty slot keeps the same keys, with a null item and a stack of 0. The stack text and icon
// are read from the widget, not worked out from the item, so a display that disagrees with its
// item shows up in the dump.
nlohmann::json SlotJson(const UI_ItemSlotInterface& widget)
{
    const ItemPtr& item = widget.Item();
    nlohmann::json slot = {{"widget", widget.gameObject().name()},
                           {"item", item ? nlohmann::json(item->Name()) : nlohmann::json()},
                           {"stack", item ? item->CurrentStackSize() : 0},
                           {"stackText", widget.StackText()},
                           {"icon", widget.IconShown()}};
    return slot;
}

// Accepts a range of pointer-like widgets, which lets the containers and the wheel share it. Unset
// entries are skipped, so a position in the array can be lower than the slot's own index: with the
// second of three widgets unset, the third lands at index 1.
template <class Widgets>
nlohmann::json SlotsJson(const Widgets& widgets)
{
    nlohmann::json slots = nlohmann::json::array();
    for (const auto& widget : widgets)
        if (widget)
            slots.push_back(SlotJson(*widget));
    return slots;
}

// An unassigned label reads as an empty text, the same as a label with nothing in it.
std::string LabelText(const hf::Ref<hf::Label>& label) { return label ? label->text() : std::string(); }

// Panels are keyed by object name, so names need to differ for each panel to have its own entry; a
// later one with the same name replaces the earlier.
void DumpContainers(const hf::Scene& scene, nlohmann::json& state)
{
    nlohmann::json panels = nlohmann::json::object();
    for (const UI_ItemContainerInterface* c : scene.findObjectsOfType<UI_ItemContainerInterface>(true))
    {
        // A panel with no linked container is still listed, with an empty container name.
        const ItemContainerPtr& container = c->LinkedContainer();
        // A panel inside a window is shown while the window is; others while active.
        const Panel* window = c->gameObject().getComponentInParent<Panel>(true);
        const bool shown = window ? window->IsVisible() : c->gameObject().activeInHierarchy();
        panels[c->gameObject().name()] = {{"container", container ? container->Name() : std::string()},
                                          {"shown", shown},
                                          {"slots", SlotsJson(c->SlotInterfaces())}};
    }
    if (!panels.empty())
        state["UI_ItemContainerInterface"] = panels;
}

void DumpHotbar(const hf::Scene& scene, nlohmann::json& state)
{
    const UI_Hotbar* hotbar = scene.findObjectOfType<UI_Hotbar>(true);
    if (!hotbar)
        return;
    nlohmann::json& h = state["UI_Hotbar"];
    h["name"] = hotbar->gameObject().name();
    h["selectedSlot"] = hotbar->SelectedIndex();
    // There may be no selected slot, or one without an item; both give a null selectedItem. The
    // pointer test must come first, as HasItem is called through it.
    const UI_ItemSlotInterface* selected = hotbar->SelectedSlot();
    h["selectedItem"] = selected && selected->HasItem() ? nlohmann::json(selected->Item()->Name()) : nlohmann::json();
    h["alpha"] = hf::dumpFloat(hotbar->Alpha());
    h["fadedOut"] = hotbar->FadedOut();
    // Without a container interface the slots are an empty array, so readers can always loop over
    // this key.
    h["slots"] = hotbar->m_ContainerInterface ? SlotsJson(hotbar->m_ContainerInterface->SlotInterfaces())
                                              : nlohmann::json::array();
}

// The wheel is reported whether open or closed; readers should check "open" before taking the
// highlighted slot as something on screen.
void DumpWheel(const hf::Scene& scene, nlohmann::json& state)
{
    const UI_ItemWheel* wheel = scene.findObjectOfType<UI_ItemWheel>(true);
    if (!wheel)
        return;
    nlohmann::json& w = state["UI_ItemWheel"];
    w["name"] = wheel->gameObject().name();
    w["open"] = wheel->IsOpen();
    w["highlightedSlot"] = wheel->HighlightedSlot();
    w["selectedSlot"] = wheel->SelectedSlot();
    w["angle"] = hf::dumpFloat(wheel->SelectionAngle());
    w["itemName"] = LabelText(wheel->m_ItemNameText);
    w["description"] = LabelText(wheel->m_DescriptionText);
    w["slots"] = SlotsJson(wheel->WheelSlots());
}

// The two widgets are looked up separately, so either entry can appear without the other. The
// drag's last result is written as text through ToString.
void DumpScreens(const hf::Scene& scene, nlohmann::json& state)
{
    if (const UI_InventoryPanel* screen = scene.findObjectOfType<UI_InventoryPanel>(true))
        state["UI_InventoryPanel"] = {{"name", screen->gameObject().name()}, {"open", screen->IsOpen()}};
    if (const UI_ItemDragHandler* drag = scene.findObjectOfType<UI_ItemDragHandler>(true))
        state["UI_ItemDragHandler"] = {{"dragging", drag->IsDragging()}, {"lastResult", ToString(drag->LastResult())}};
}

void DumpPickups(hf::Runtime& runtime, const hf::Scene& scene, nlohmann::json& state)
{
    // A list rather than an object keyed by name, so pickups that share an object name each keep
    // their entry.
    nlohmann::json pickups = nlohmann::json::array();
    for (const ItemPickup* p : scene.findObjectsOfType<ItemPickup>())
    {
        const ItemPtr& item = p->ItemInstance();
        pickups.push_back({{"name", p->gameObject().name()},
                           {"kind", p->typeName()},
                           {"item", item ? nlohmann::json(item->Name()) : nlohmann::json()},
                           {"stack", item ? item->CurrentStackSize() : 0},
                           {"interactive", p->InteractionEnabled()},
                           {"text", p->InteractionText.Get()},
                           {"position", hf::dumpVec3(p->transform().position())}});
    }
    // The notices come from a runtime service, not from the scene, and the service may be absent.
    nlohmann::json messages = nlohmann::json::array();
    if (const PickupMessageLog* log = runtime.service<PickupMessageLog>())
        for (const PickupNotice& notice : log->Recent())
            messages.push_back(notice.text);
    // One of the two lists is enough for the entry: after the last pickup has been taken, its
    // notice can still be reported beside an empty pickup list.
    if (!pickups.empty() || !messages.empty())
        state["ItemPickup"] = {{"pickups", pickups}, {"messages", messages}};
}

void DumpSpawners(const hf::Scene& scene, nlohmann::json& state)
{
    // Keyed by object name like the container panels. "spawned" is the size of the spawner's list,
    // while "timesSpawned" is its separate counter.
    nlohmann::json spawners = nlohmann::json::object();
    for (const Examples::ItemSpawner* s : scene.findObjectsOfType<Examples::ItemSpawner>(true))
        spawners[s->gameObject().name()] = {{"canSpawn", s->CanSpawn()},
                                            {"timesSpawned", s->TimesSpawned()},
                                            {"spawned", s->Spawned().size()}};
    if (!spawners.empty())
        state["ItemSpawner"] = spawners;
}

} // namespace

void InstallInventoryHudDump(hf::Runtime& runtime)
{
    // A call without a registry leaves no marker, so installing can be tried again later. A
    // repeated call after success returns here, which keeps the state from being filled twice per
    // dump.
    auto* registry = runtime.service<hf::DumpRegistry>();
    if (!registry || runtime.service<InventoryHudDumpInstalled>())
        return;
    runtime.addService<InventoryHudDumpInstalled>();
    // Captured as a pointer because the contributor runs long after this function has returned;
    // the runtime has to outlive it. The scene is looked up at each dump, and with none active no
    // keys are added.
    hf::Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) {
        const hf::Scene* scene = rt->scenes().activeScene();
        if (!scene)
            return;
        DumpContainers(*scene, state);
        DumpHotbar(*scene, state);
        DumpWheel(*scene, state);
        DumpScreens(*scene, state);
        DumpPickups(*rt, *scene, state);
        DumpSpawners(*scene, state);
    });
}

} // namespace Travane
