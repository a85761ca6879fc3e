/*
 * Builds the inventory screen that the tests drive, with helpers for filling slots and steering
 * the mouse. SetUp installs the item database, loads the scene through Build, which ends by
 * calling BuildMore for a test's own widgets, and then attaches the interface and runs a frame.
 * From there Put changes the data in a container, while Widget, Centre and Drag work on the
 * widgets that show it. The member pointers are null until Build sets them, and the database is
 * shared by the whole process, so TearDown clears it.
 */
#pragma once
// A player with a holster (3 slots, guns only) and a backpack (4 slots)
// under a 1280 x 720 interface of scale 1: a panel per container, each a row
// of 80 x 80 slot widgets, the drag handler, and the interface attached.
// Canvas units are screen pixels, y up.
#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"
#include "framework/hud/UI_ItemContainerInterface.h"
#include "framework/hud/UI_ItemDragHandler.h"
#include "framework/hud/UI_ItemSlotInterface.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemTestDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFixture.h"

#include <string>

namespace fwtest
{

// The function inside builds one slot: an 80 x 80 root with its own image, an icon inset by 8 on
// each side, so 64 x 64, and a label stretched over the whole slot.
inline hf::TemplateRef SlotRecipe(const std::string& name = "Slot")
{
    return hf::makeTemplate(name, [](hf::GameObject& root) {
        root.addComponent<hf::RectTransform>([](hf::RectTransform& r) { r.sizeDelta = {80, 80}; });
        root.addComponent<hf::UiImage>();
        hf::GameObject& iconObject = root.scene().createObject("Icon", &root.transform());
        iconObject.addComponent<hf::RectTransform>([](hf::RectTransform& r) { r.stretch({8, 8}, {-8, -8}); });
        // The icon lets the pointer through, so it is the slot's own image that is hit.
        hf::UiImage& icon = iconObject.addComponent<hf::UiImage>([](hf::UiImage& i) { i.raycastTarget = false; });
        hf::GameObject& stackObject = root.scene().createObject("Stack", &root.transform());
        stackObject.addComponent<hf::RectTransform>([](hf::RectTransform& r) { r.stretch(); });
        hf::Label& stack = stackObject.addComponent<hf::Label>();
        // Added after the icon and the label because it stores references to both.
        root.addComponent<Travane::UI_ItemSlotInterface>([&](Travane::UI_ItemSlotInterface& w) {
            w.m_Icon = hf::Ref<hf::UiImage>(icon);
            w.m_Stack = hf::Ref<hf::Label>(stack);
        });
    });
}

class InventoryHud : public hf::test::UiFixture
{
protected:
    void SetUp() override
    {
        // Has to come before the scene is loaded, since a BuildMore override may already call Put,
        // which looks items up by name.
        Travane::ItemDatabase::SetInstance(Travane::ParseItemDatabase(kTestDatabase, "test-db"));
        UiFixture::SetUp();
        load([this](hf::Scene& s) { Build(s); });
        root->AttachToPlayer(player);
        // Tests ask for widget positions straight after SetUp, so the layout gets a frame to run
        // first.
        frame();
    }
    void TearDown() override { Travane::ItemDatabase::SetInstance(nullptr); }

    // Extra widgets for a test, added before the interface attaches.
    virtual void BuildMore(hf::Scene&) {}

    void Build(hf::Scene& s)
    {
        hf::GameObject& body = s.createObject("Player");
        player = &body.addComponent<Travane::Player>();
        // The order fixes the indexes: the backpack is Containers()[1]. Its empty category list
        // puts no limit on what it takes, while the holster accepts only "Guns".
        inventory = &body.addComponent<Travane::Inventory>([](Travane::Inventory& i) {
            i.m_InitialContainers = {{"Holster", Travane::ItemContainerFlags::Holster, 3, false, {"Guns"}, {}},
                                     {"Backpack", Travane::ItemContainerFlags::Storage, 4, false, {}, {}}};
        });
        player->m_Inventory = hf::Ref<Travane::Inventory>(inventory);
        root = &canvas_->gameObject().addComponent<Travane::UIManager>();
        holsterPanel = &Panel("HolsterPanel", "Holster", 100);
        backpackPanel = &Panel("BackpackPanel", "Backpack", 300);
        drag = &canvas_->gameObject().addComponent<Travane::UI_ItemDragHandler>();
        // Last, so that an override can use the panels, the inventory and the root.
        BuildMore(s);
    }

    Travane::UI_ItemContainerInterface& Panel(const std::string& name, const std::string& container, float y)
    {
        hf::RectTransform& rect = element(name, nullptr, 100, y, 400, 100);
        rect.gameObject().addComponent<hf::GridLayoutGroup>([](hf::GridLayoutGroup& g) {
            // Slot i begins at 110 + 90 * i across, so slot 0 is centred at x = 150 and four slots
            // end at 460. That leaves 40 units of bare panel before its edge at 500.
            g.cellSize = {80, 80};
            g.spacing = {10, 10};
            g.padding = {10, 10, 10, 10};
        });
        return rect.gameObject().addComponent<Travane::UI_ItemContainerInterface>(
            [&](Travane::UI_ItemContainerInterface& c) {
                // Must match a name in m_InitialContainers, as this is how the panel finds its
                // container.
                c.m_ContainerName = container;
                c.m_SlotTemplate = SlotRecipe();
                // The slot widgets are created directly under the panel, so the grid added above
                // arranges them.
                c.m_SlotsParent = hf::Ref<hf::Transform>(rect.transform());
            });
    }

    // The result is dereferenced as it comes, so the name has to be one of those set in Build.
    Travane::ItemContainer& Holster() { return *inventory->GetContainerWithName("Holster"); }
    Travane::ItemContainer& Backpack() { return *inventory->GetContainerWithName("Backpack"); }

    // Puts a new stack of `count` into slot `index`.
    void Put(Travane::ItemContainer& c, int index, const char* name, int count)
    {
        // Replaces whatever the slot held. The name must be in the test database, since the
        // definition found is dereferenced at once.
        c[index].SetItem(std::make_shared<Travane::Item>(*Travane::ItemDatabase::GetItemByName(name), count));
    }

    Travane::UI_ItemSlotInterface& Widget(Travane::UI_ItemContainerInterface& panel, int index)
    {
        // at() throws for an index beyond the widgets. The reference returned is good only until
        // the panel generates its slots again.
        return *panel.SlotInterfaces().at(size_t(index));
    }

    hf::Vec2 Centre(Travane::UI_ItemSlotInterface& w)
    {
        // In screen pixels, the same units mouseTo takes.
        return w.gameObject().getComponent<hf::RectTransform>()->screenRect().center();
    }

    // Presses at `from`, moves in steps to `to` and releases there.
    void DragMouse(hf::Vec2 from, hf::Vec2 to)
    {
        // The pointer gets a frame over the slot before the button goes down, and each later step
        // has its own frame too, so the interface sees them one by one.
        mouseTo(from.x, from.y);
        frame();
        mouseDown();
        frame();
        // Four equal moves, the last exactly on the target: from x = 150 to 330 it stops at 195,
        // 240, 285 and 330.
        for (int step = 1; step <= 4; ++step)
        {
            const hf::Vec2 at = hf::Vec2::lerp(from, to, float(step) / 4.0f);
            mouseTo(at.x, at.y);
            frame();
        }
        mouseUp();
        frame();
    }

    void Drag(Travane::UI_ItemSlotInterface& from, Travane::UI_ItemSlotInterface& to) { DragMouse(Centre(from), Centre(to)); }

    Travane::Player* player = nullptr;
    Travane::Inventory* inventory = nullptr;
    Travane::UIManager* root = nullptr;
    Travane::UI_ItemContainerInterface* holsterPanel = nullptr;
    Travane::UI_ItemContainerInterface* backpackPanel = nullptr;
    Travane::UI_ItemDragHandler* drag = nullptr;
};

} // namespace fwtest
