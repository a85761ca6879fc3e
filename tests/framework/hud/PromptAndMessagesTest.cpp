/*
 * Drives the interaction prompt and the message list from the outside and checks what ends up in
 * their widgets. The prompt fixtures wire a generic group and a swap group into one component,
 * attach the display to the player, and then publish a raycast result, a held item or a progress
 * value. The swap fixture builds on the plain one and puts an item database, an inventory and two
 * pickups in place before it attaches. The message fixture needs no player: its tests push
 * messages, step frames and watch the entries fade and disappear.
 */
#include "framework/hud/UI_MessageDisplayer.h"
#include "framework/hud/UI_PlayerInteraction.h"

#include "framework/items/EquipmentPickup.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemDatabaseText.h"
#include "framework/player/InteractiveObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Label.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "DisplayRig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Travane;

namespace
{

struct Prompt : ::testing::Test, fwtest::DisplayRig
{
    // Members are initialised in declaration order, so these widgets have to stand above the
    // interaction component, whose setup lambda takes their addresses.
    hf::GameObject& prompt = widget("InteractionPrompt");
    hf::CanvasGroup& promptGroup = group(prompt);
    hf::Label& text = widget("PromptText", &prompt).addComponent<hf::Label>();
    hf::UiImage& holdBar = image("HoldBar", &prompt);
    hf::GameObject& swap = widget("SwapPanel");
    hf::CanvasGroup& swapGroup = group(swap);
    hf::UiImage& ring = image("SwapRing", &swap);
    UI_PlayerInteraction& interaction = hud.addComponent<UI_PlayerInteraction>([&](UI_PlayerInteraction& p) {
        p.m_GenericGroup = hf::Ref<hf::CanvasGroup>(&promptGroup);
        p.m_GenericText = hf::Ref<hf::Label>(&text);
        p.m_GenericProgressImg = hf::Ref<hf::UiImage>(&holdBar);
        // Progress is counted against this time: a held progress of 0.5 fills 0.5 / 2 = 0.25 of
        // the bar, which is what the hold bar test expects.
        p.m_GenericHoldSeconds = 2.0f;
        p.m_EquipmentGroup = hf::Ref<hf::CanvasGroup>(&swapGroup);
        p.m_SwapIcon = hf::Ref<hf::UiImage>(&ring);
    });
    hf::GameObject& door = object("Door");
    InteractiveObject& doorObject = door.addComponent<InteractiveObject>(
        [](InteractiveObject& o) { o.m_InteractionText = "Open the door"; });

    // A derived fixture that overrides this has to call attach itself, once the player is
    // prepared.
    void SetUp() override { attach(); }

    // Publishes a new raycast result for the object, or a null pointer when nothing is in view.
    // The collider reference stays empty, since these tests only need the object.
    void lookAt(InteractiveObject* object)
    {
        player.RaycastInfo.Set(object ? std::make_shared<const RaycastInfo>(
                                            hf::Ref<hf::Collider>(), hf::Ref<InteractiveObject>(object), true)
                                      : nullptr);
    }
};

} // namespace

TEST_F(Prompt, ShowsWhatTheViewPointsAtAndFollowsItsText)
{
    EXPECT_FALSE(interaction.GenericShown());
    lookAt(&doorObject);
    EXPECT_TRUE(interaction.GenericShown());
    EXPECT_FLOAT_EQ(promptGroup.alpha, 1.0f);
    EXPECT_EQ(text.text(), "Open the door");
    doorObject.InteractionText.Set("Close the door");
    EXPECT_EQ(interaction.Text(), "Close the door");
    lookAt(nullptr);
    EXPECT_FALSE(interaction.GenericShown());
    EXPECT_FLOAT_EQ(promptGroup.alpha, 0.0f);
    doorObject.InteractionText.Set("Open the door");
    EXPECT_EQ(text.text(), "Close the door") << "an object out of view is no longer followed";
}

TEST_F(Prompt, HoldBarFillsWithTheHeldInteraction)
{
    lookAt(&doorObject);
    doorObject.InteractionProgress.Set(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(interaction.Progress(), 0.25f);
    EXPECT_GT(holdBar.color.a, 0.5f);
    doorObject.InteractionProgress.Set(0.0f);
    frames(1);
    EXPECT_EQ(holdBar.color.a, 0.0f);
}

TEST_F(Prompt, SwapRingFillsTwiceAsFastAfterADeadZone)
{
    struct Case
    {
        float progress;
        float fill;
    };
    // Beyond the dead zone the fill is twice the whole progress, not twice the part past the zone:
    // 0.1 gives 0.2 and 0.3 gives 0.6. The 0.05 lies inside the zone and gives nothing, while 0.7
    // would come to 1.4 and is capped at 1.
    const Case cases[] = {{0.05f, 0.0f}, {0.1f, 0.2f}, {0.3f, 0.6f}, {0.7f, 1.0f}};
    for (const Case& c : cases)
    {
        interaction.UpdateInteractProgressIMG(c.progress);
        EXPECT_FLOAT_EQ(ring.fillAmount(), c.fill) << c.progress;
    }
}

namespace
{

constexpr const char* kPickupItems = R"(
category "Guns"
item "Pistol"
    id 1
item "Rifle"
    id 2
category "Healing"
item "Medkit"
    id 3
)";

// A holster that takes anything, a pistol in hand, a rifle and a medkit lying.
struct SwapPrompt : Prompt
{
    hf::GameObject& rifleObject = object("Rifle");
    hf::GameObject& medkitObject = object("Medkit");

    void SetUp() override
    {
        // The database has to be installed before the inventory is added, because an inventory
        // that finds none disables itself. The base SetUp is not called, so attach runs once, at
        // the end, when the inventory and both pickups are there.
        ItemDatabase::SetInstance(ParseItemDatabase(kPickupItems, "pickups"));
        playerObject.addComponent<Inventory>([](Inventory& i) {
            i.m_InitialContainers = {{.m_Name = "Holster", .m_Flag = ItemContainerFlags::Holster, .m_Size = 2}};
        });
        player.m_Inventory = hf::Ref<Inventory>(playerObject.getComponent<Inventory>());
        rifleObject.addComponent<EquipmentPickup>([](EquipmentPickup& p) { p.m_Item = "Rifle"; });
        medkitObject.addComponent<ItemPickup>([](ItemPickup& p) { p.m_Item = "Medkit"; });
        attach();
    }
    // The database instance is shared by the whole process, so it is cleared to keep these items
    // out of later tests.
    void TearDown() override { ItemDatabase::SetInstance(nullptr); }
};

} // namespace

TEST_F(SwapPrompt, OnlyAWeaponLyingWhileOneIsHeldOpensTheSwapPanel)
{
    lookAt(rifleObject.getComponent<EquipmentPickup>());
    EXPECT_FALSE(interaction.SwapShown()) << "hands empty: a plain pick-up";
    EXPECT_TRUE(interaction.GenericShown());
    player.EquippedItem.Set(Item::Create("Pistol", 1));
    EXPECT_TRUE(interaction.SwapShown()) << "re-evaluated when the held item changes";
    EXPECT_FALSE(interaction.GenericShown());
    EXPECT_FLOAT_EQ(swapGroup.alpha, 1.0f);
    // The progress arrives through the object's own value here and reaches the ring without a
    // frame in between: 0.3 is past the dead zone and doubles to 0.6.
    rifleObject.getComponent<EquipmentPickup>()->InteractionProgress.Set(0.3f);
    EXPECT_FLOAT_EQ(ring.fillAmount(), 0.6f);
    // The pistol is still held, so the panel closes because of what is looked at and not because
    // the hands are empty.
    lookAt(medkitObject.getComponent<ItemPickup>());
    EXPECT_FALSE(interaction.SwapShown()) << "a medkit is only taken, never swapped";
    EXPECT_TRUE(interaction.GenericShown());
    lookAt(nullptr);
    EXPECT_FALSE(interaction.SwapShown());
    EXPECT_FALSE(interaction.GenericShown());
}

namespace
{

struct Messages : ::testing::Test, fwtest::SceneFixture
{
    hf::GameObject& list = object("Messages");
    UI_MessageDisplayer& displayer = list.addComponent<UI_MessageDisplayer>([&](UI_MessageDisplayer& d) {
        d.m_MessageParent = hf::Ref<hf::Transform>(&list.transform());
        d.m_MessageTemplate = hf::makeTemplate("Message", [](hf::GameObject& o) {
            o.addComponent<hf::RectTransform>();
            o.addComponent<hf::CanvasGroup>();
            o.addComponent<hf::Label>();
        });
    });
};

} // namespace

TEST_F(Messages, TransparentBlackMeansTheBaseColourAtFullAlpha)
{
    // A colour of all zeros asks for the default look instead of an invisible message.
    // Upper-casing has to leave the markup alone: the tag keeps its lower-case "color" while
    // "Medkit" and "x" change.
    displayer.PushMessage("Picked up <color=#F99921>Medkit</color> x 2", hf::Color(0, 0, 0, 0), 20.0f);
    ASSERT_EQ(displayer.Messages().size(), 1u);
    EXPECT_EQ(displayer.Messages()[0].text, "PICKED UP <color=#F99921>MEDKIT</color> X 2");
    EXPECT_FLOAT_EQ(displayer.Messages()[0].alpha, 1.0f);
    const hf::Label* label = list.transform().child(0)->gameObject().getComponent<hf::Label>();
    EXPECT_EQ(label->color, displayer.m_BaseMessageColor);
}

TEST_F(Messages, GivenColourKeepsItsAlphaInTheGroupAndFadesAway)
{
    displayer.PushMessage("Inventory Full", hf::Color(1, 0, 0, 0.5f), 20.0f);
    displayer.PushMessage("Second", hf::Color(1, 1, 1, 1), 20.0f);
    ASSERT_EQ(displayer.Messages().size(), 2u);
    EXPECT_EQ(displayer.Messages()[0].text, "INVENTORY FULL");
    EXPECT_FLOAT_EQ(displayer.Messages()[0].alpha, 0.5f);
    // 175 frames at sixty a second end just short of the three second delay, so neither message
    // has begun to fade.
    frames(60 * 3 - 5);
    EXPECT_FLOAT_EQ(displayer.Messages()[1].alpha, 1.0f) << "untouched for the delay";
    // The fade takes about 0.3 of alpha a second. The message that started at 0.5 is gone after
    // roughly 1.7 s, while the one that started at 1 is near 1 - 0.6 = 0.4 after two.
    frames(60 * 2);
    ASSERT_EQ(displayer.Messages().size(), 1u) << "the faint one went first";
    EXPECT_NEAR(displayer.Messages()[0].alpha, 1.0f - 0.3f * 2.0f, 0.05f);
    // The remaining 0.4 needs less than a second and a half, so three seconds are ample. The child
    // count shows that the objects go together with their entries.
    frames(60 * 3);
    EXPECT_TRUE(displayer.Messages().empty());
    EXPECT_EQ(list.transform().childCount(), 0);
}
