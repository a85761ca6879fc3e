/*
 * Tests the parts of the interface that do not deal with items: attaching widgets, panels, the
 * game manager, spawn points, the screen fader and the pause menu. The fixture provides a player,
 * an interface root and working audio, but attaches nothing itself; one test calls AttachToPlayer,
 * and others add a game manager that finds player and root within a frame. Time is advanced by
 * running frames, and sounds are checked by counting the voices in the audio engine.
 */
#include "framework/hud/GameManager.h"
#include "framework/hud/Panel.h"
#include "framework/hud/PauseMenu.h"
#include "framework/hud/PlayerSpawnPoints.h"
#include "framework/hud/UI_ScreenFader.h"
#include "framework/hud/UIManager.h"
#include "framework/hud/UserInterfaceBehaviour.h"

#include "framework/core/AudioUtils.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/SceneFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Lets widgets, which know nothing of the fixture, write to the list of the running test. It is
// null outside a fixture's life, so a Widget may only be attached within one.
std::vector<std::string>* g_calls = nullptr;

// Logs object name and stage into one shared list, which shows the order across widgets and not
// just within one.
struct Widget : Travane::UserInterfaceBehaviour
{
    void OnAttachment() override { g_calls->push_back(gameObject().name() + ".attach"); }
    void OnPostAttachment() override { g_calls->push_back(gameObject().name() + ".post"); }
};

struct Interface : ::testing::Test
{
    // Has to stay above the objects below: they are created through it, and members are
    // initialised in the order of their declaration.
    fwtest::SceneFixture f;
    std::vector<std::string> calls;
    hf::GameObject& playerObject = f.object("Player");
    Travane::Player* player = &playerObject.addComponent<Travane::Player>();
    hf::GameObject& hud = f.object("Hud");
    Travane::UIManager* root = &hud.addComponent<Travane::UIManager>();

    Interface()
    {
        g_calls = &calls;
        f.rt.addService<hf::AudioService>(f.rt);
        hf::GameObject& audio = f.object("Audio");
        hf::AudioSource& flat = audio.addComponent<hf::AudioSource>([](hf::AudioSource& s) { s.playOnAwake = false; });
        audio.addComponent<Travane::AudioUtils>(
            [&](Travane::AudioUtils& a) { a.m_2DAudioSource = hf::Ref<hf::AudioSource>(&flat); });
    }
    // The list is destroyed along with the fixture, so the pointer to it must not stay behind.
    ~Interface() override { g_calls = nullptr; }

    // Runs one frame first, so that sounds requested just before reach the engine. The count
    // includes earlier plays of the same clip that have not ended.
    int voices(const std::string& clip)
    {
        f.frames(1);
        int n = 0;
        for (const auto& v : f.rt.service<hf::AudioService>()->engine().snapshot().voices)
            n += v.clip == clip;
        return n;
    }
};

hf::AudioClipRef Clip(const std::string& name)
{
    // 16000 samples at 8000 a second last 2 s, so a sound is still playing when a test counts
    // again a few frames later.
    return hf::AudioClip::mono(name, 8000, std::vector<float>(16000, 0.1f));
}

TEST_F(Interface, AttachingCollectsEveryWidgetAndRunsAllAttachmentsBeforeAnyPostAttachment)
{
    f.object("A", &hud).addComponent<Widget>();
    hf::GameObject& hidden = f.object("B", &hud);
    hidden.addComponent<Widget>();
    // Inactive before attaching, to show that hidden widgets are collected too.
    hidden.setActive(false);
    root->AttachToPlayer(player);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.attach", "B.attach", "A.post", "B.post"}));
    EXPECT_EQ(root->Player(), player);
    EXPECT_EQ(hidden.getComponent<Widget>()->UIManager(), root);
}

TEST_F(Interface, APanelChangesOnlyWhenItsVisibilityDoesAndSoundsOnBothWays)
{
    hf::GameObject& o = f.object("Panel", &hud);
    hf::CanvasGroup& group = o.addComponent<hf::CanvasGroup>();
    Travane::Panel& panel = o.addComponent<Travane::Panel>([&](Travane::Panel& p) {
        p.m_CanvasGroup = hf::Ref<hf::CanvasGroup>(&group);
        p.m_ShowAudio = Travane::SoundPlayer({Clip("swish")});
        p.m_ShowSound = Clip("chime");
    });
    std::vector<bool> sent;
    panel.VisibilityChanged.AddListener({&sent, [&](const bool& v) { sent.push_back(v); }});
    // The panel starts out hidden, so the first TryShow(true) below is a real change.
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(group.alpha, 0.0f);
    panel.TryShow(true);
    EXPECT_EQ(voices("swish"), 1);
    EXPECT_EQ(voices("chime"), 1);
    // Asking for the state it already has plays nothing and sends nothing, so the count stays at 1
    // and the list keeps one entry.
    panel.TryShow(true);
    EXPECT_EQ(voices("swish"), 1);
    EXPECT_EQ(sent, std::vector<bool>{true});
    EXPECT_TRUE(group.blocksRaycasts);
    EXPECT_EQ(group.alpha, 1.0f);
    panel.TryShow(false);
    // The first swish is still playing, so hiding brings the count to 2. The chime belongs to
    // showing alone and stays at 1.
    EXPECT_EQ(voices("swish"), 2);
    EXPECT_EQ(voices("chime"), 1);
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
    EXPECT_FALSE(panel.IsInteractable());
    EXPECT_FALSE(panel.TryRefresh()); // no animator
}

TEST_F(Interface, ASecondGameManagerRemovesItselfAndTheFirstKeepsServing)
{
    auto& first = f.object("Manager1").addComponent<Travane::GameManager>();
    f.frames(1);
    EXPECT_EQ(first.CurrentPlayer.get(), player);
    EXPECT_EQ(first.CurrentInterface.get(), root);
    hf::GameObject& second = f.object("Manager2");
    second.addComponent<Travane::GameManager>();
    // A hf::Ref turns false once its object is destroyed, whereas the plain reference must not be
    // used after the next frame.
    const hf::Ref<hf::GameObject> secondRef(&second);
    f.frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Travane::FrameworkContext::Of(f.rt).Find<Travane::GameManager>(), &first);
}

TEST_F(Interface, SpawnPointsDropOntoGroundWithinReachElseStayWhereTheyAre)
{
    hf::GameObject& ground = f.object("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, and it reaches from -2 to 2
    // in x and z.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {4, 1, 4}; });
    // From 1.5 above the ground the point drops to 0.1 above it; from 3.0 the ground is out of
    // reach, and at x = 10 there is none below, so both stay put.
    const struct
    {
        hf::Vec3 pick;
        hf::Vec3 expected;
    } cases[] = {{{0, 1.5f, 0}, {0, 0.1f, 0}}, {{0, 3.0f, 0}, {0, 3.0f, 0}}, {{10, 1.0f, 0}, {10, 1.0f, 0}}};
    for (const auto& c : cases)
    {
        hf::GameObject& o = f.object("Spawn");
        o.transform().setPosition(c.pick);
        auto& spawns = o.addComponent<Travane::PlayerSpawnPoints>([](auto& s) { s.m_GroundLayerMask = ~0u; });
        f.frames(1);
        const hf::Vec3 p = spawns.GetRandomSpawnPoint();
        EXPECT_NEAR((p - c.expected).length(), 0.0f, 1e-3f) << c.pick.x << " " << c.pick.y;
        f.scene().destroy(o);
        f.frames(1);
    }
}

TEST_F(Interface, ARespawnClearsTheScreenOnlyAfterThePauseAndFasterAsItGoes)
{
    hf::GameObject& o = f.object("Fader", &hud);
    hf::UiImage& image = o.addComponent<hf::UiImage>();
    o.addComponent<Travane::UI_ScreenFader>([&](auto& fader) { fader.m_Image = hf::Ref<hf::UiImage>(&image); });
    f.frames(1);
    player->Death.Send();
    f.frames(1);
    EXPECT_EQ(image.color.a, 1.0f);
    player->Respawn.Send();
    // Just short of the pause of one second, which counts from the respawn and not from the death.
    f.frames(57); // 0.95 s
    EXPECT_EQ(image.color.a, 1.0f);
    // 0.3 per second at first, quicker each second: clear in about 1.77 s.
    f.frames(3 + 96);
    // The three extra frames finish the pause and 96 more make 1.6 s of fading, short of 1.77 s.
    // The 18 that follow bring it to 1.9 s, past the end.
    EXPECT_GT(image.color.a, 0.0f);
    f.frames(18);
    EXPECT_EQ(image.color.a, 0.0f);
}

TEST_F(Interface, PausingStopsTheClockAndShowsThePanelAndTheKeyTogglesBack)
{
    f.object("Manager").addComponent<Travane::GameManager>();
    hf::GameObject& panelObject = f.object("PausePanel", &hud);
    auto& panel = panelObject.addComponent<Travane::Panel>();
    auto& menu = hud.addComponent<Travane::PauseMenu>([&](auto& m) { m.m_Panel = hf::Ref<Travane::Panel>(&panel); });
    // Gives the manager the frame it needs to find the player and the interface before the menu is
    // used.
    f.frames(1);
    // The argument sets the state instead of flipping it: true pauses and false resumes. No frame
    // is run between call and checks, so state, clock and panel have to change within the call.
    menu.TogglePause(true);
    EXPECT_TRUE(player->Pause.Active());
    EXPECT_EQ(f.rt.clock().timeScale(), 0.0f);
    EXPECT_TRUE(panel.IsVisible());
    menu.TogglePause(false);
    EXPECT_FALSE(player->Pause.Active());
    EXPECT_EQ(f.rt.clock().timeScale(), 1.0f);
    EXPECT_FALSE(panel.IsVisible());
}

} // namespace
