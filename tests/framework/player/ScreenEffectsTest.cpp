/*
 * Covers two kinds of visual feedback: post-processing driven by player and HUD events, and
 * material swaps on renderers. The first fixture gives two volumes shared profiles, starts the
 * effects component and then fires events such as death, aiming or the item wheel. The second
 * builds crates whose child renderer uses the same two materials and checks which material objects
 * end up in its list. Both compare pointers as well as values, because the shared profiles and
 * materials must survive unchanged while the effects work on copies.
 */
#include "framework/player/MaterialChanger.h"
#include "framework/player/PostProcessingManager.h"

#include "framework/core/Player.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/hud/GameManager.h"
#include "framework/hud/UIManager.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Travane;

namespace
{

struct ScreenEffects : ::testing::Test, fwtest::SceneFixture
{
    // Members are initialised in this order, after the scene base, so each object exists before
    // the component added to it. Reordering them would break that.
    hf::GameObject& playerObject = object("Player");
    Player& player = playerObject.addComponent<Player>();
    hf::GameObject& hud = object("Hud");
    UIManager& root = hud.addComponent<UIManager>();
    // The tests keep their own handle on the shared profiles, to compare identity and to see that
    // the originals keep their values.
    std::shared_ptr<hf::PostProcessProfile> mainShared = std::make_shared<hf::PostProcessProfile>();
    std::shared_ptr<hf::PostProcessProfile> worldShared = std::make_shared<hf::PostProcessProfile>();
    hf::PostProcessVolume* mainVolume = nullptr;
    hf::PostProcessVolume* worldVolume = nullptr;
    PostProcessingManager* effects = nullptr;

    ScreenEffects()
    {
        mainShared->colorGrading.saturation = 20.0f;
        hf::GameObject& volumes = object("Volumes");
        mainVolume = &volumes.addComponent<hf::PostProcessVolume>([&](hf::PostProcessVolume& v) { v.profile = mainShared; });
        worldVolume =
            &volumes.addComponent<hf::PostProcessVolume>([&](hf::PostProcessVolume& v) { v.profile = worldShared; });
    }

    // Gives the game manager a frame of its own before the effects component is added. After
    // start(false) the player members refer to a destroyed object and must not be used.
    void start(bool withPlayer = true)
    {
        object("GameManager").addComponent<GameManager>();
        if (!withPlayer)
            scene().destroy(playerObject);
        frames(1);
        effects = &object("Effects").addComponent<PostProcessingManager>([&](PostProcessingManager& p) {
            p.m_MainPPVolume = hf::Ref<hf::PostProcessVolume>(mainVolume);
            p.m_WorldPPVolume = hf::Ref<hf::PostProcessVolume>(worldVolume);
        });
        frames(1);
    }

    // Equips a new item under the player and replaces the active one; its info is filled in before
    // the item is handed over.
    EquipmentItem& hold(bool aimBlur)
    {
        EquipmentItem& item = object(aimBlur ? "Scoped" : "Plain", &playerObject).addComponent<EquipmentItem>();
        item.m_GeneralInfo.EquipmentInfo = std::make_shared<EquipmentItemInfo>();
        item.m_GeneralInfo.EquipmentInfo->Aiming.UseAimBlur = aimBlur;
        player.ActiveEquipmentItem.Set(hf::Ref<EquipmentItem>(&item));
        return item;
    }
};

} // namespace

TEST_F(ScreenEffects, DeathDrainsTheColourAndRespawnSnapsItBack)
{
    start();
    EXPECT_NE(mainVolume->profile, mainShared) << "changes go to a private copy";
    player.Death.Send();
    frames(60);
    // 20 towards -100: about 63 % of the way in the first second.
    EXPECT_NEAR(effects->Saturation(), 20.0f - 120.0f * 0.63f, 2.0f);
    EXPECT_FLOAT_EQ(mainShared->colorGrading.saturation, 20.0f);
    player.Respawn.Send();
    frames(1);
    // Exact after a single frame, so the value jumps back and does not ease.
    EXPECT_FLOAT_EQ(effects->Saturation(), 20.0f);
    frames(10);
    // A drain still running would have pulled the value below 20 within these ten frames.
    EXPECT_FLOAT_EQ(effects->Saturation(), 20.0f) << "the drain ended";
}

TEST_F(ScreenEffects, AimBlursOnlyForItemsThatAskAndAlwaysClearsOnStop)
{
    start();
    struct Case
    {
        bool asks;
        bool blurred;
    };
    for (const Case c : {Case{false, false}, Case{true, true}})
    {
        // The item is equipped before aiming starts, and the blur is read straight after the call
        // without a frame.
        hold(c.asks);
        player.Aim.ForceStart();
        EXPECT_EQ(effects->MainDepthOfField(), c.blurred);
        player.Aim.ForceStop();
        EXPECT_FALSE(effects->MainDepthOfField());
    }
}

TEST_F(ScreenEffects, ItemWheelBlursTheWorld)
{
    start();
    root.ItemWheel.ForceStart();
    EXPECT_TRUE(effects->WorldDepthOfField());
    // Aiming and the item wheel use separate volumes, so neither may switch on the other's blur.
    EXPECT_FALSE(effects->MainDepthOfField());
    root.ItemWheel.ForceStop();
    EXPECT_FALSE(effects->WorldDepthOfField());
}

TEST_F(ScreenEffects, WithoutAPlayerAtStartNothingReacts)
{
    hf::GameObject& other = object("LatePlayer");
    start(false);
    // The component arrives after the effects have started. Its death must leave the saturation
    // alone, because the effects do not pick up a player later.
    Player& late = other.addComponent<Player>();
    late.Death.Send();
    frames(30);
    EXPECT_FLOAT_EQ(effects->Saturation(), 20.0f);
}

TEST_F(ScreenEffects, DestroyingItPutsTheSharedProfilesBack)
{
    start();
    // Destroys just the component, so the volumes live on and must not keep the private copies;
    // the frame lets the removal take effect.
    scene().destroy(*effects);
    frames(1);
    EXPECT_EQ(mainVolume->profile, mainShared);
    EXPECT_EQ(worldVolume->profile, worldShared);
}

namespace
{

struct Highlight : ::testing::Test, fwtest::SceneFixture
{
    std::shared_ptr<hf::Material> wood = hf::Material::create("Wood");
    std::shared_ptr<hf::Material> metal = hf::Material::create("Metal");

    // The renderer sits on a child, so the changer has to look below its own object. It is added
    // first because no frame runs in these tests that would give the changer a later chance to
    // find it.
    MaterialChanger& crate(const std::string& name, bool outline, bool highlight)
    {
        hf::GameObject& o = object(name);
        object(name + "Lid", &o).addComponent<hf::MeshRenderer>(
            [&](hf::MeshRenderer& r) { r.sharedMaterials = {wood, metal}; });
        return o.addComponent<MaterialChanger>([&](MaterialChanger& m) {
            m.m_EnableOutline = outline;
            m.m_EnableHighlight = highlight;
        });
    }
    // at() throws if the changer found no renderer, so a broken search shows up here and not as an
    // invalid read.
    static hf::MeshRenderer& renderer(MaterialChanger& m) { return *m.Renderers().at(0).Renderer.get(); }
};

} // namespace

TEST_F(Highlight, SwitchesBetweenTheMaterialsAndCopiesWithEffects)
{
    MaterialChanger& first = crate("First", true, false);
    hf::MeshRenderer& r = renderer(first);
    EXPECT_EQ(r.sharedMaterials[0], wood);
    first.SetMaterialWithEffects();
    ASSERT_EQ(r.sharedMaterials.size(), 2u);
    EXPECT_NE(r.sharedMaterials[0], wood);
    EXPECT_EQ(r.sharedMaterials[0]->name, "Wood_WithEffects");
    // The fallback of -1 tells a missing property from one set to 0. With outline on and highlight
    // off, the width is 0.0065 and the line transparency 0.
    EXPECT_FLOAT_EQ(r.sharedMaterials[0]->getFloat("_ASEOutlineWidth", -1), 0.0065f);
    EXPECT_FLOAT_EQ(r.sharedMaterials[1]->getFloat("_LineTransparency", -1), 0.0f);
    first.SetDefaultMaterial();
    // Checks for the very same material objects in the original order, not for equal copies.
    EXPECT_EQ(r.sharedMaterials, (std::vector<std::shared_ptr<hf::Material>>{wood, metal}));
}

TEST_F(Highlight, TheFirstChangerOfAMaterialSetDecidesTheCopiesForAll)
{
    MaterialChanger& first = crate("First", false, true);
    MaterialChanger& second = crate("Second", true, false);
    first.SetMaterialWithEffects();
    second.SetMaterialWithEffects();
    // The lists hold pointers, so equality means both crates share the same copies, although the
    // second asked for the opposite effects. The first one's highlight gives 1 and its missing
    // outline 0.
    EXPECT_EQ(renderer(first).sharedMaterials, renderer(second).sharedMaterials);
    EXPECT_FLOAT_EQ(renderer(second).sharedMaterials[0]->getFloat("_LineTransparency", -1), 1.0f);
    EXPECT_FLOAT_EQ(renderer(second).sharedMaterials[0]->getFloat("_ASEOutlineWidth", -1), 0.0f);
}

TEST_F(Highlight, WithoutEffectsOrMaterialsTheListsStayAsTheyWere)
{
    MaterialChanger& plain = crate("Plain", false, false);
    plain.SetMaterialWithEffects();
    EXPECT_EQ(renderer(plain).sharedMaterials[0], wood) << "no effect asked: the material itself";

    hf::GameObject& bare = object("Bare");
    hf::MeshRenderer& none = bare.addComponent<hf::MeshRenderer>();
    MaterialChanger& changer = bare.addComponent<MaterialChanger>([](MaterialChanger& m) { m.m_EnableOutline = true; });
    EXPECT_EQ(MaterialChanger::CalculateRendererId(none), 0);
    // An empty material list has id 0 and still gets an entry, with no copies in it, so switching
    // must find it and leave the renderer's list empty.
    ASSERT_NE(MaterialChanger::SharedMaterials(0), nullptr);
    EXPECT_TRUE(MaterialChanger::SharedMaterials(0)->MaterialsWithEffects.empty());
    changer.SetMaterialWithEffects();
    EXPECT_TRUE(none.sharedMaterials.empty());
}
