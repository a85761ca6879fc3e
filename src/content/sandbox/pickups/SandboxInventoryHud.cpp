/*
 * Builds the inventory's part of the interface: key instructions, a hotbar, a full-screen
 * inventory and a radial item wheel. Each builder lays out plain UI pieces first and adds the
 * controlling component last, handing it references to them. Item slots share one widget recipe,
 * and panels find their contents by container name, so the hotbar, the inventory's top row and the
 * wheel all name the \"Holster\". buildSandboxInventoryHud runs the builders in drawing order,
 * then moves their objects below the screen fader. The item database should be installed first,
 * because the icon pictures are made at the end.
 */
#include "content/sandbox/pickups/SandboxInventoryHud.h"

#include "content/kit/Pieces.h"
#include "content/kit/SpriteRelease.h"
#include "content/kit/Ui.h"
#include "content/sandbox/SandboxSounds.h"
#include "content/sandbox/pickups/ItemIconPictures.h"
#include "framework/hud/Panel.h"
#include "framework/hud/UIManager.h"
#include "framework/hud/UI_Hotbar.h"
#include "framework/hud/UI_InventoryPanel.h"
#include "framework/hud/UI_ItemContainerInterface.h"
#include "framework/hud/UI_ItemDragHandler.h"
#include "framework/hud/UI_ItemWheel.h"
#include "framework/hud/UI_WheelSlot.h"
#include "framework/items/DemoInstructions.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <cmath>
#include <string>

namespace hf::sandbox
{

namespace
{

using Travane::UI_ItemSlotInterface;

constexpr float kSlot = 96.0f;
constexpr float kGap = 8.0f;
// Sets the hotbar's width, the columns of the holster and heals rows and the number of wheel
// slots. The wheel's angle ranges are written out for six, so they have to change along with it.
constexpr int kHolsterSlots = 6;
constexpr int kBackpackColumns = 6;
const Color kSlotBack{0.32f, 0.31f, 0.3f, 0.92f};
const Color kWindow{0.05f, 0.05f, 0.055f, 0.94f};
const Color kStack{0.95f, 0.9f, 0.75f, 1.0f};

Travane::UI_Slot::Transition slotColours()
{
    return {.NormalColor = Color(0.7f, 0.7f, 0.7f, 1.0f),
            .HighlightedColor = Color(1.0f, 1.0f, 1.0f, 1.0f),
            .PressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f),
            .FadeDuration = 0.1f};
}

// An item slot widget: a dark square, the icon, the item's name on top and
// its stack in the corner.
template <class Widget>
void slotWidget(GameObject& root, float size, bool withName, std::function<void(Widget&)> more = {})
{
    // The rectangle comes first because the children hang from its transform, and the widget comes
    // last because its set-up needs the finished graphic, icon and labels.
    Scene& scene = root.scene();
    RectTransform& r = root.addComponent<RectTransform>([&](RectTransform& t) { t.sizeDelta = {size, size}; });
    UiImage& back = root.addComponent<UiImage>([](UiImage& i) { i.color = kSlotBack; });
    // The inset grows with the slot: 13.4 on each side at 96, which leaves the icon about 69 wide,
    // and 21 at 150.
    UiImage& icon = ui::image(scene, "Icon", r.transform(), ui::fill(size * 0.14f), Color::white(), 0, false);
    Label& stack = ui::label(scene, "Stack", r.transform(), ui::fill(6), "",
                             {.size = 24, .align = TextAlign::LowerRight, .color = kStack, .bold = true});
    // Without a name no label is made and m_NameText stays unset. The hotbar and the wheel do
    // this; the inventory rows show names.
    Label* name = withName ? &ui::label(scene, "Name", r.transform(), ui::fill(5), "",
                                        {.size = 15, .align = TextAlign::UpperLeft, .color = ui::kInk})
                           : nullptr;
    root.addComponent<Widget>([&](Widget& w) {
        w._Graphic = Ref<Graphic>(back);
        w.m_Transition = slotColours();
        w.m_Icon = Ref<UiImage>(icon);
        w.m_Stack = Ref<Label>(stack);
        w.m_NormalStackColor = kStack;
        w.m_HighlightStackColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        if (name)
            w.m_NameText = Ref<Label>(name);
        // Runs after the common settings, so a caller can add to them or override them, as the
        // wheel slots do.
        if (more)
            more(w);
    });
}

TemplateRef slotRecipe(bool withName)
{
    // Captures the flag by value, since the recipe is kept in the container interface and can run
    // long after this function has returned. The slot size matches the grid's cell size in
    // containerPanel.
    return makeTemplate("Slot", [withName](GameObject& root) { slotWidget<UI_ItemSlotInterface>(root, kSlot, withName); });
}

// A container panel: a grid of generated slot widgets for the player's container.
Travane::UI_ItemContainerInterface& containerPanel(Scene& scene, const std::string& name, Transform& parent,
                                                   const ui::Place& place, const std::string& container, int columns,
                                                   bool withNames)
{
    // The grid is both the layout and the parent of the generated slots, so new slots fall into
    // place without positions of their own. The column count wraps them: the backpack's seventh
    // slot starts its second row.
    GridLayoutGroup& grid = ui::grid(scene, name, parent, place, {kSlot, kSlot}, {kGap, kGap}, columns);
    grid.childAlignment = TextAlign::MiddleCenter;
    return grid.gameObject().addComponent<Travane::UI_ItemContainerInterface>(
        [&](Travane::UI_ItemContainerInterface& c) {
            c.m_ContainerName = container;
            c.m_SlotTemplate = slotRecipe(withNames);
            c.m_SlotsParent = Ref<Transform>(grid.transform());
        });
}

// Puts the Panel on the object that holds the canvas group, and returns it so that the screen's
// controller can be given a reference. The group must therefore already exist.
Travane::Panel& panelOn(CanvasGroup& group, Runtime& runtime)
{
    return group.gameObject().addComponent<Travane::Panel>([&](Travane::Panel& p) {
        p.m_CanvasGroup = Ref<CanvasGroup>(group);
        p.m_ShowAudio = frameworkSound(runtime, "panel");
    });
}

// Gaps lie only between slots: 6 slots take 6 * 96 + 5 * 8 = 616. Cells are square, so it serves
// for heights too: 3 rows take 304. Needs at least one slot, as 0 would give -8.
float rowWidth(int slots) { return float(slots) * kSlot + float(slots - 1) * kGap; }

// A square outline for the hotbar's frame; 0 without a display.
std::uint32_t framePicture(GameObject& owner)
{
    Overlay2D* overlay = owner.scene().runtime().service<Overlay2D>();
    if (!overlay)
        return 0;
    constexpr int kSize = 64, kBorder = 4;
    Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // The outer 4 pixels of each side are opaque and the inside is a faint veil of 40 /
            // 255, about 16%. The picture itself is white; the gold is set apart, as the hotbar's
            // frame colour.
            const bool edge = x < kBorder || y < kBorder || x >= kSize - kBorder || y >= kSize - kBorder;
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = edge ? 255 : 40;
        }
    const TextureId id = overlay->registerTexture(img);
    // An existing holder on the object is reused, so its texture ids stay together in one list.
    SpriteRelease* holder = owner.getComponent<SpriteRelease>();
    if (!holder)
        holder = &owner.addComponent<SpriteRelease>();
    holder->ids.push_back(id);
    return id;
}

void hotbar(Scene& scene, Transform& root)
{
    const float width = rowWidth(kHolsterSlots);
    // The 24 added to width and height is the 12 margin on both sides of the slot row, so the row
    // keeps exactly 616 by 96. The anchor and pivot at the bottom centre hold the bar 24 above the
    // screen's edge.
    CanvasGroup& group = ui::fadingPanel(scene, "Hotbar", root, ui::at({0.5f, 0}, {0, 24}, {width + 24, kSlot + 24}, {0.5f, 0}),
                                         Color(0, 0, 0, 0.35f));
    group.gameObject().getComponent<UiImage>()->raycastTarget = false;
    Travane::UI_ItemContainerInterface& slots =
        containerPanel(scene, "HotbarSlots", group.transform(), ui::fill(12), "Holster", kHolsterSlots, false);
    group.gameObject().addComponent<Travane::UI_Hotbar>([&](Travane::UI_Hotbar& h) {
        h.m_ContainerInterface = Ref<Travane::UI_ItemContainerInterface>(slots);
        h.m_CanvasGroup = Ref<CanvasGroup>(group);
        h.m_FrameColor = ui::kGold;
        h.m_FrameSprite = framePicture(group.gameObject());
        h.m_EnableCustomNumbering = true;
        h.m_NumberFontSize = 18;
        h.m_NumberAnchor = TextAlign::UpperLeft;
        h.m_NumberOffset = {6, -4};
        h.m_NumberColor = ui::kInk;
    });
}

// The inventory window over a dimmed screen, with rows for the holster, the backpack and the
// heals. The offsets are written by hand from the window's top, so making a row taller means
// moving everything below it and growing the 830 height.
void inventoryScreen(Scene& scene, Transform& root)
{
    Runtime& rt = scene.runtime();
    CanvasGroup& screen = ui::fadingPanel(scene, "InventoryPanel", root, ui::fill(), Color(0, 0, 0, 0.5f), 0.0f);
    // The dimmer covers the whole screen. As a raycast target it would lie under the pointer even
    // outside the window, which is where the hint tells the player to drop items to throw them
    // away.
    screen.gameObject().getComponent<UiImage>()->raycastTarget = false;
    const float width = rowWidth(kBackpackColumns) + 80;
    UiImage& window = ui::panel(scene, "InventoryWindow", screen.transform(), ui::at({0.5f, 0.5f}, {0, 40}, {width, 830}), kWindow);
    Transform& w = window.transform();
    ui::label(scene, "InventoryTitle", w, ui::at({0.5f, 1}, {0, -44}, {width, 60}), "INVENTORY",
              {.size = 44, .color = ui::kGold, .bold = true});
    ui::label(scene, "HolsterTitle", w, ui::at({0.5f, 1}, {0, -104}, {width - 80, 36}), "HOLSTER",
              {.size = 24, .align = TextAlign::MiddleLeft, .color = ui::kDim, .bold = true});
    containerPanel(scene, "HolsterPanel", w, ui::at({0.5f, 1}, {0, -182}, {rowWidth(kHolsterSlots), kSlot}), "Holster",
                   kHolsterSlots, true);
    ui::label(scene, "BackpackTitle", w, ui::at({0.5f, 1}, {0, -266}, {width - 80, 36}), "BACKPACK",
              {.size = 24, .align = TextAlign::MiddleLeft, .color = ui::kDim, .bold = true});
    // Three rows high: 304 centred on 448 below the top covers 296 to 600, which fits between the
    // title above, ending at 284, and the heals title, starting at 618.
    containerPanel(scene, "BackpackPanel", w, ui::at({0.5f, 1}, {0, -448}, {rowWidth(kBackpackColumns), rowWidth(3)}),
                   "Backpack", kBackpackColumns, true);
    // The healing pouch, when the player has one.
    ui::label(scene, "HealsTitle", w, ui::at({0.5f, 1}, {0, -636}, {width - 80, 36}), "HEALS",
              {.size = 24, .align = TextAlign::MiddleLeft, .color = ui::kDim, .bold = true});
    containerPanel(scene, "HealsPanel", w, ui::at({0.5f, 1}, {0, -714}, {rowWidth(kHolsterSlots), kSlot}), "Heals",
                   kHolsterSlots, true);
    ui::label(scene, "InventoryHint", w, ui::at({0.5f, 0}, {0, 36}, {width - 40, 40}),
              "Drag to move or stack  -  drop outside to throw away  -  Tab closes",
              {.size = 22, .color = ui::kDim});
    // The Panel must exist before the inventory controller, which receives a reference to it.
    Travane::Panel& panel = panelOn(screen, rt);
    screen.gameObject().addComponent<Travane::UI_InventoryPanel>(
        [&](Travane::UI_InventoryPanel& p) { p.m_Panel = Ref<Travane::Panel>(panel); });
}

// Six slots round the centre, each covering 60 degrees, the first up-left.
void wheelSlots(Scene& scene, Transform& wheel, std::uint32_t disc)
{
    constexpr int kCount = kHolsterSlots;
    constexpr float kRadius = 270.0f, kSize = 150.0f;
    Runtime& rt = scene.runtime();
    for (int i = 0; i < kCount; ++i)
    {
        // The middle of the slot's 60 degree sector, counted anticlockwise from straight up. Slot
        // 1 has 30 degrees and lands at (-135, 234), up-left; slot 2 has 90 degrees and lands at
        // (-270, 0), straight left; slot 6 has 330 degrees and ends up-right.
        const float centre = (float(i) + 0.5f) * 360.0f / float(kCount);
        const float rad = centre * Mathf::Deg2Rad;
        RectTransform& r = ui::rect(scene, "WheelSlot" + std::to_string(i + 1), wheel,
                                    ui::at({0.5f, 0.5f}, Vec2{-std::sin(rad), std::cos(rad)} * kRadius, {kSize, kSize}));
        // The negative margin makes the ring 6 larger than the slot on each side, 162 across, so a
        // rim of it shows round the slot. Six centres at radius 270 are also 270 apart, so
        // neighbouring rings don't touch.
        UiImage& ring = ui::image(scene, "Selection", r.transform(), ui::fill(-6), Color(0.3f, 0.3f, 0.3f, 0.6f), disc, false);
        slotWidget<Travane::UI_WheelSlot>(r.gameObject(), kSize, false, [&](Travane::UI_WheelSlot& w) {
            // Runs the same way round as the positions: slot 1 covers 0 to 60 degrees and slot 6
            // covers 300 to 360. Together they close the circle without gaps, and position and
            // range must stay in step, or pointing at one slot would pick another.
            w.m_AngleCoverage = {float(i) * 60.0f, float(i + 1) * 60.0f};
            w.m_SelectionGraphic = Ref<UiImage>(ring);
            w.m_SelectionGraphicColor = Color(0.3f, 0.3f, 0.3f, 0.6f);
            w.m_SelectionGraphicSelectedColor = Color(0.95f, 0.9f, 0.8f, 0.9f);
            w.m_SelectionGraphicHighlightedColor = Color(0.95f, 0.75f, 0.2f, 1.0f);
            w.m_HighlightAudio = frameworkSound(rt, "switch_click");
        });
        // slotWidget leaves a plain square behind the slot; giving it the disc after that call
        // makes it round.
        r.gameObject().getComponent<UiImage>()->sprite = disc;
        // Keeps the ring first among the slot's children, so the icon and the stack count are
        // drawn over it.
        ring.transform().setAsFirstSibling();
    }
}

// The pieces are stacked in the order they are made: back disc, hub, slots, then the texts and the
// arrow on top. Creating the hub after the texts would cover them.
void itemWheel(Scene& scene, Transform& root)
{
    Runtime& rt = scene.runtime();
    CanvasGroup& screen = ui::fadingPanel(scene, "ItemWheel", root, ui::fill(), Color(0, 0, 0, 0.45f), 0.0f);
    screen.gameObject().getComponent<UiImage>()->raycastTarget = false;
    Transform& s = screen.transform();
    // One round picture, made once for this screen and shared by the back, the hub, the slots,
    // their rings and the arrow.
    const std::uint32_t disc = ui::roundSprite(screen.gameObject());
    ui::image(scene, "WheelBack", s, ui::at({0.5f, 0.5f}, {}, {760, 760}), Color(0.04f, 0.04f, 0.05f, 0.6f), disc, false);
    ui::image(scene, "WheelHub", s, ui::at({0.5f, 0.5f}, {}, {300, 300}), Color(0.08f, 0.08f, 0.09f, 0.9f), disc, false);
    wheelSlots(scene, s, disc);
    Label& name = ui::label(scene, "WheelItemName", s, ui::at({0.5f, 0.5f}, {0, 40}, {280, 50}), "Unarmed",
                            {.size = 30, .color = ui::kGold, .bold = true});
    // Sits between the two texts: the name ends 15 above the centre and the description starts 5
    // above it, with the line at 10.
    UiImage& separator = ui::image(scene, "WheelSeparator", s, ui::at({0.5f, 0.5f}, {0, 10}, {200, 3}), ui::kDim, 0, false);
    Label& description = ui::label(scene, "WheelItemDescription", s, ui::at({0.5f, 0.5f}, {0, -50}, {240, 110}), "",
                                   {.size = 19, .align = TextAlign::UpperCenter, .color = ui::kInk, .wrap = true});
    UiImage& arrow = ui::image(scene, "WheelArrow", s, ui::at({0.5f, 0.5f}, {}, {22, 22}), ui::kGold, disc, false);
    AudioSource& audio = kit::sound(screen.gameObject(), {.volume = 0.0f});
    Travane::Panel& panel = panelOn(screen, rt);
    screen.gameObject().addComponent<Travane::UI_ItemWheel>([&](Travane::UI_ItemWheel& w) {
        w.m_HolsterContainerName = "Holster";
        w.m_Panel = Ref<Travane::Panel>(panel);
        w.m_ItemNameText = Ref<Label>(name);
        w.m_DescriptionText = Ref<Label>(description);
        w.m_TileSeparator = Ref<GameObject>(separator.gameObject());
        w.m_EnableWheelArrow = true;
        w.m_WheelArrow = Ref<RectTransform>(arrow.gameObject().getComponent<RectTransform>());
        // Falls in the free band between the hub's edge at 150 and the inner edge of the selection
        // rings at 270 - 81 = 189, which leaves room for the arrow's 22.
        w.m_WheelArrowRadius = 170.0f;
        w.m_AudioSource = Ref<AudioSource>(audio);
    });
}

void instructions(Scene& scene, Transform& root)
{
    const char* lines[] = {"F  pick up  -  hold F on a weapon to swap", "Tab  inventory", "Q (hold)  item wheel",
                           "1 - 6  holster slots"};
    UiImage& box = ui::panel(scene, "Instructions", root, ui::at({0, 1}, {24, -24}, {560, 190}, {0, 1}),
                             Color(0, 0, 0, 0.45f));
    box.raycastTarget = false;
    // The lines are 40 apart, from 30 to 150 below the box's top, and the last ends at 168 of 190.
    // A new line needs this count, the array and the box height changed together.
    for (int i = 0; i < 4; ++i)
        ui::label(scene, "InstructionLine" + std::to_string(i + 1), box.transform(),
                  ui::at({0, 1}, {20, -30.0f - 40.0f * float(i)}, {520, 36}, {0, 0.5f}), lines[i],
                  {.size = 24, .align = TextAlign::MiddleLeft, .color = ui::kInk});
    // Hangs from the root and not from the box, so hiding the box doesn't take the label or its
    // controller along. It spans 216 to 248 from the top, just below the box, which ends at 214.
    Label& toggle = ui::label(scene, "InstructionsToggle", root, ui::at({0, 1}, {24, -232}, {560, 32}, {0, 0.5f}), "",
                              {.size = 22, .align = TextAlign::MiddleLeft, .color = ui::kDim});
    toggle.gameObject().addComponent<Travane::Examples::DemoInstructions>([&](Travane::Examples::DemoInstructions& d) {
        d.m_InstructionsEnabledOnStart = true;
        d.m_MessageToggleText = Ref<Label>(toggle);
        d.m_InstructionsObject = Ref<GameObject>(box.gameObject());
    });
}

} // namespace

void buildSandboxInventoryHud(Scene& scene, Travane::UIManager& root)
{
    Transform& r = root.transform();
    // Under the screen fader and the pause menu, which the root holds last.
    const int under = [&] {
        for (size_t i = 0; i < r.children().size(); ++i)
            if (r.children()[i]->gameObject().name() == "ScreenFader")
                return int(i);
        return int(r.children().size());
    }();
    const size_t before = r.children().size();
    instructions(scene, r);
    hotbar(scene, r);
    inventoryScreen(scene, r);
    itemWheel(scene, r);
    const size_t added = r.children().size() - before;
    // Moving one object forward pushes the fader and what follows back by one, so the next new
    // object is always found at before + i. With 3 children and the fader at 1, child 3 goes to 1,
    // then child 4 to 2, and so on, which keeps the builders' order.
    for (size_t i = 0; i < added; ++i)
        r.children()[before + i]->setSiblingIndex(under + int(i));
    // One drag handler on the root serves the hotbar and the inventory alike, rather than one for
    // each panel.
    root.gameObject().addComponent<Travane::UI_ItemDragHandler>();
    registerItemIcons(scene);
}

} // namespace hf::sandbox
