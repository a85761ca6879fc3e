// The inventory interface at 1920 x 1080: the holster, backpack and heals
// panels of the open inventory screen and the hotbar, every slot filled (icons, names,
// stack counts). Measured: one layout plus one draw list of that screen, and
// the heap allocations of whole frames while an item is dragged from the
// holster to the backpack and back (against frames with the pointer at rest).
#include "AllocationCounter.h"
#include "content/sandbox/pickups/SandboxInventoryHud.h"
#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"
#include "framework/hud/UI_InventoryPanel.h"
#include "framework/hud/UI_ItemContainerInterface.h"
#include "framework/hud/UI_ItemDragHandler.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

using bench::g_allocations;

namespace
{

using namespace hf;

std::string SourceAssets()
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string() + "/";
}

// The sandbox's inventory interface on a player of its own, the screen open.
struct InventoryScreen
{
    Runtime rt{RuntimeConfig{true, 1, false, {}}};
    // These pointers own nothing. The constructor sets overlay and input, Build sets player during
    // the scene load, and they are used only while rt lives.
    Input* input = nullptr;
    Overlay2D* overlay = nullptr;
    Travane::Player* player = nullptr;

    // The order matters: the item directory is set before Fill looks items up, the scene load runs
    // Build and so sets player, and the slots are filled before the panel opens.
    InventoryScreen()
    {
        Log::setEchoLevel(LogLevel::Error);
        Travane::ItemDatabase::SetResourceDirectory(SourceAssets());
        overlay = &rt.addService<Overlay2D>(1920, 1080);
        input = &installInput(rt);
        // The builder captures this, so the fixture must stay at its address while the scene can
        // still be loaded.
        rt.scenes().registerScene({"hud", -1, [this](Scene& s) { Build(s); }});
        rt.scenes().loadSceneNow("hud");
        rt.frame(1.0 / 60);
        Fill();
        s().findObjectOfType<Travane::UI_InventoryPanel>()->Open();
        // The frames right after opening are spent here, outside both measurements.
        for (int i = 0; i < 10; ++i)
            rt.frame(1.0 / 60);
    }
    Scene& s() { return *rt.scenes().activeScene(); }

    void Build(Scene& scene)
    {
        GameObject& body = scene.createObject("Player");
        player = &body.addComponent<Travane::Player>();
        auto& inventory = body.addComponent<Travane::Inventory>([](Travane::Inventory& i) {
            // The sizes are tied to the rest of the fixture: six holster slots for the six items
            // Fill adds, and 18 backpack slots so that index 17, the drag's far end, is the last
            // one.
            i.m_InitialContainers = {{"Holster", Travane::ItemContainerFlags::Holster, 6, false, {}, {}},
                                     {"Backpack", Travane::ItemContainerFlags::Storage, 18, false, {}, {}},
                                     {"Heals", Travane::ItemContainerFlags::Storage, 4, false, {"Healing"}, {}}};
        });
        player->m_Inventory = Ref<Travane::Inventory>(inventory);
        GameObject& canvas = scene.createObject("FrameworkHud");
        canvas.addComponent<RectTransform>();
        Canvas& c = canvas.addComponent<Canvas>([](Canvas& cv) { cv.sortingOrder = 10; });
        auto& root = canvas.addComponent<Travane::UIManager>(
            [&](Travane::UIManager& m) { m.m_Canvas = Ref<Canvas>(c); });
        sandbox::buildSandboxInventoryHud(scene, root);
    }

    // Every slot holds something; the stacks show their counts.
    void Fill()
    {
        const char* items[] = {"Pistol", "Assault Rifle", "Shotgun", "Knife", "Flashlight", "Compass"};
        Travane::Inventory& inventory = *player->Inventory();
        for (const char* item : items)
            inventory.AddItem(item, 1, Travane::ItemContainerFlags::Holster);
        const char* stacks[] = {"9mm Ammo", "5.56 Ammo", "Medkit", "Bandage", "Frag Grenade", "12 Gauge Shells"};
        Travane::ItemContainer& backpack = *inventory.GetContainerWithName("Backpack");
        // Slots are set directly, which fixes what each one holds: slot 0 gets 2 of "9mm Ammo",
        // and slot 17 gets 19 of "12 Gauge Shells" (17 % 6 = 5). Every name must be in the
        // database, since the lookup is dereferenced at once.
        for (int i = 0; i < backpack.Count(); ++i)
            backpack[i].SetItem(std::make_shared<Travane::Item>(*Travane::ItemDatabase::GetItemByName(stacks[i % 6]), 2 + i));
        Travane::ItemContainer& heals = *inventory.GetContainerWithName("Heals");
        // Medkits and bandages alternate, with counts 1, 2, 3, 1 over the four slots.
        for (int i = 0; i < heals.Count(); ++i)
            heals[i].SetItem(std::make_shared<Travane::Item>(*Travane::ItemDatabase::GetItemByName(i % 2 ? "Bandage" : "Medkit"), 1 + i % 3));
        s().findObjectOfType<Travane::UIManager>()->AttachToPlayer(player);
    }

    // Gives the middle of a slot in the canvas's screen coordinates, which Push converts. The
    // panel must exist by that object name; an index past its slots throws from at().
    Vec2 Centre(const char* panel, int index)
    {
        auto* widgets = s().find(panel)->getComponent<Travane::UI_ItemContainerInterface>();
        return widgets->SlotInterfaces().at(size_t(index))->gameObject().getComponent<RectTransform>()->screenRect().center();
    }
    // Flips y, as slot rectangles count it from the other edge than input events do: y 200 becomes
    // 880. The 1080 must match the overlay's height. Presses and releases are pushed without a
    // point, so callers place the pointer with a MouseMoveTo first.
    void Push(InputEventType type, Vec2 at = {})
    {
        InputEvent e;
        e.type = type;
        e.x = at.x;
        e.y = 1080.0f - at.y;
        input->push(e);
    }
};

void BM_InventoryScreenLayoutAndDraw(benchmark::State& state)
{
    InventoryScreen f;
    UiService& ui = uiService(f.rt);
    // One list serves all rounds and is cleared before each draw, so the quads counter at the end
    // is one round's figure, not a sum.
    Draw2DList list;
    long long allocations = 0, rounds = 0;
    for (auto _ : state)
    {
        const long long before = g_allocations.load();
        ui.layout();
        list.clear();
        ui.draw(list, f.overlay);
        allocations += g_allocations.load() - before;
        ++rounds;
        // Keeps the compiler from treating the drawn quads as unused.
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["allocs_per_round"] = double(allocations) / double(rounds ? rounds : 1);
    state.counters["elements"] = double(ui.elementCount());
    state.counters["quads"] = double(list.quads().size());
}
BENCHMARK(BM_InventoryScreenLayoutAndDraw)->Unit(benchmark::kMicrosecond);

// Frames with the pointer still over the screen, then frames dragging a
// holstered pistol to the backpack and a stack back; allocations per frame of each.
void BM_DragBetweenContainersAllocations(benchmark::State& state)
{
    InventoryScreen f;
    auto* drag = f.s().findObjectOfType<Travane::UI_ItemDragHandler>();
    // Both centres are taken once, with the screen open and laid out, and serve every pass.
    const Vec2 a = f.Centre("HolsterPanel", 0), b = f.Centre("BackpackPanel", 17);
    long long idleAllocations = 0, dragAllocations = 0, idleFrames = 0, dragFrames = 0;
    bool toBackpack = true;
    for (auto _ : state)
    {
        const Vec2 from = toBackpack ? a : b, to = toBackpack ? b : a;
        // The pointer reaches the source slot in an uncounted frame, so the 30 idle frames see no
        // movement.
        f.Push(InputEventType::MouseMoveTo, from);
        f.rt.frame(1.0 / 60);
        for (int i = 0; i < 30; ++i)
        {
            const long long before = g_allocations.load();
            f.rt.frame(1.0 / 60);
            idleAllocations += g_allocations.load() - before;
            ++idleFrames;
        }
        f.Push(InputEventType::MouseDown);
        f.rt.frame(1.0 / 60);
        // A first step of 5% of the way starts the drag. The press and this frame are left out of
        // the counts, so the cost of starting a drag does not blur the per-frame figure.
        f.Push(InputEventType::MouseMoveTo, Vec2::lerp(from, to, 0.05f));
        f.rt.frame(1.0 / 60); // the drag begins
        for (int i = 1; i <= 60; ++i)
        {
            // Covers the remaining 95% in 60 steps: i = 30 is at 0.525 of the way and i = 60
            // exactly on the target's centre. The event is queued before the counter is read, so
            // only the frame's own allocations count.
            f.Push(InputEventType::MouseMoveTo, Vec2::lerp(from, to, 0.05f + 0.95f * float(i) / 60.0f));
            const long long before = g_allocations.load();
            f.rt.frame(1.0 / 60);
            dragAllocations += g_allocations.load() - before;
            ++dragFrames;
        }
        // Checked before the release, while the drag should still be held. SkipWithError does not
        // leave the loop body, so the button is still released below.
        if (!drag->IsDragging())
            state.SkipWithError("the drag did not start");
        f.Push(InputEventType::MouseUp);
        f.rt.frame(1.0 / 60);
        toBackpack = !toBackpack;
    }
    // Each pass adds 30 idle and 60 drag frames; the guards avoid a division by zero if no pass
    // ran.
    state.counters["allocs_per_idle_frame"] = double(idleAllocations) / double(idleFrames ? idleFrames : 1);
    state.counters["allocs_per_drag_frame"] = double(dragAllocations) / double(dragFrames ? dragFrames : 1);
}
// Six passes make three drags each way. The reported time is for a whole pass of 94 frames, not
// for one frame.
BENCHMARK(BM_DragBetweenContainersAllocations)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
