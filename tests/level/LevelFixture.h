/*
 * Builds a playable level in code and gives tests the means to run it. The constructor resets the
 * static state, registers a scene whose builder runs build() and then the test's own additions,
 * loads it, and only then marks the game as started. Tests reach objects through the raw pointers
 * or by name, and move time on with frame(), frames(), seconds() and walkTo(), which all advance
 * in steps of 1/60 s. Nothing happens between these calls, so a flag set by a test is noticed in
 * the next frame.
 */
#pragma once
// A level in miniature: the referee, the HUD with its labels and result
// screens, a stopwatch, a player capsule tagged "Player", and helpers to
// place documents and coins with their trigger volumes.
#include "cards/MagnetAbility.h"
#include "cards/SpeedUpItemManager.h"
#include "enemy/NPC_Behave.h"
#include "level/CoinItemManager.h"
#include "level/DocumentItemManager.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ImageEffects.h"
#include "platform/services/StopwatchTimer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <functional>
#include <string>

namespace hf::test
{

// The scene builder and the blood template capture `this`, so a fixture must stay at the address
// where it was built. Hold it by pointer if it has to be stored, and do not copy or move it.
struct LevelFixture
{
    // Owns the scene and its objects. The raw pointers below only refer to them and are good while
    // the level is loaded and the object has not been destroyed.
    Runtime rt;
    Scene* scene = nullptr;
    GameManager* gm = nullptr;
    GamePlayUI* hud = nullptr;
    StopwatchTimer* timer = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* flash = nullptr;
    GameObject* winScreen = nullptr;
    GameObject* deadScreen = nullptr;
    GameObject* music = nullptr;
    GameObject* pauseMenu = nullptr;
    GameObject* deadEffect = nullptr;
    // Goes up by one for each spawned copy of the blood template, so a death that runs twice shows
    // as 2.
    int bloodSpawned = 0;

    // `extra` adds objects to the level before it wakes.
    explicit LevelFixture(std::function<void(LevelFixture&)> extra = {}, bool started = true)
    {
        // These statics survive the Runtime of an earlier test. They are reset before loading
        // because the builder, `extra` included, may set them again.
        SpeedUpItemManager::isSpeedUp = false;
        MagnetAbility::pickDistance = 1.0f;
        NPC_Behave::instance = nullptr;
        rt.scenes().registerScene({"level", -1, [this, extra](Scene& s) {
                                       // Has to come first: object(), label() and item() create
                                       // through this member, not through the builder's argument.
                                       scene = &s;
                                       build(s);
                                       if (extra)
                                           extra(*this);
                                   }});
        rt.scenes().loadSceneNow("level");
        // Set after the load because gm is null until build() has run. Passing false for `started`
        // leaves the level waiting at its intro.
        gm->isGameStart = started;
    }

    // Makes one object for each label, and the object's name is the key that text() looks up
    // later.
    Label& label(const std::string& name) { return scene->createObject(name).addComponent<Label>(); }
    GameObject& object(const std::string& name, bool active = true)
    {
        GameObject& o = scene->createObject(name);
        o.setActive(active);
        return o;
    }

    void build(Scene& s)
    {
        Scene::Batch batch(s);
        player = &s.createObject("Player");
        player->setTag("Player");
        // Starts 20 units behind the origin, so an item placed at the origin is not picked up
        // before a test walks there.
        player->transform().setPosition({0, 0, -20});
        auto& cc = player->addComponent<CharacterController>([](CharacterController& c) {
            c.height = 1.8f;
            c.radius = 0.4f;
            // Half of the 1.8 height, so the capsule's lower end is at 0.9 - 0.9 = 0. The player's
            // position is therefore the position of the feet.
            c.center = {0, 0.9f, 0};
        });
        // A child of the player: it moves along with it, and its pose in tests is read as a local
        // one.
        camera = &s.createObject("Camera", &player->transform());
        camera->transform().setLocalPosition({0, 0.8f, 0});
        // The three effects begin disabled, so a test that finds one enabled knows the level
        // switched it on.
        auto& vignette = camera->addComponent<Vignette>([](Vignette& v) { v.setEnabled(false); });
        auto& filter = camera->addComponent<ColorFilter>([](ColorFilter& f) { f.setEnabled(false); });
        auto& blur = camera->addComponent<LensDistortionBlur>([](LensDistortionBlur& b) { b.setEnabled(false); });
        // Objects created with false are the ones the level has to reveal. The music and the pause
        // menu start active because an outcome hides them.
        flash = &object("PickFlash", false);
        winScreen = &object("WinScreen", false);
        deadScreen = &object("DeadScreen", false);
        music = &object("Music");
        pauseMenu = &object("PauseMenu");
        deadEffect = &object("DeadEffect", false);
        GameObject& panel = object("GamePlayPanel");

        GameObject& watch = object("Stopwatch");
        // Shared by two components: the stopwatch gets it as its label, and the HUD reads it for
        // the result screens. It is therefore made before either.
        Label& timerText = label("TimerText");
        timer = &watch.addComponent<StopwatchTimer>([&](StopwatchTimer& t) { t.label = Ref<Label>(timerText); });

        GameObject& hudObject = object("GamePlayUIManager");
        auto slider = [&](const std::string& name) {
            // With a maximum of 100, the bar's value reads directly as a percentage.
            return Ref<Slider>(object(name).addComponent<Slider>([](Slider& sl) { sl.setMaxValue(100.0f); }));
        };
        hud = &hudObject.addComponent<GamePlayUI>([&](GamePlayUI& h) {
            h.countDocText = Ref<Label>(label("DocCounter"));
            h.countCoinText = Ref<Label>(label("CoinCounter"));
            h.gamePlayUI = Ref<GameObject>(panel);
            h.winScreenUI = Ref<GameObject>(winScreen);
            h.deadScreenUI = Ref<GameObject>(deadScreen);
            h.timerWinUI = Ref<Label>(label("TimerWin"));
            h.timerDeadUI = Ref<Label>(label("TimerDead"));
            h.coinCounterWinText = Ref<Label>(label("CoinsWin"));
            h.coinCounterDeadText = Ref<Label>(label("CoinsDead"));
            h.docCounterWinText = Ref<Label>(label("DocsWin"));
            h.docCounterDeadText = Ref<Label>(label("DocsDead"));
            h.progressWinCount = Ref<Label>(label("ProgressWin"));
            h.progressDeadCount = Ref<Label>(label("ProgressDead"));
            h.timerText = Ref<Label>(timerText);
            h.progressSliderWinScreen = slider("WinBar");
            h.progressSliderDeadScreen = slider("DeadBar");
        });

        GameObject& manager = object("GameManager");
        // Comes last because it refers to nearly everything made above, including the HUD, the
        // stopwatch and the camera's effects.
        gm = &manager.addComponent<GameManager>([&](GameManager& g) {
            g.gamePlayUI = Ref<GamePlayUI>(hud);
            g.timer = Ref<StopwatchTimer>(timer);
            g.pickEffectObj = Ref<GameObject>(flash);
            g.playerCh = Ref<CharacterController>(cc);
            g.camPlayer = Ref<Transform>(camera->transform());
            g.deadEffect = Ref<GameObject>(deadEffect);
            g.deadFilter = Ref<ColorFilter>(filter);
            g.deadVignette = Ref<Vignette>(vignette);
            g.camLensBlur = Ref<LensDistortionBlur>(blur);
            g.musicSrc = Ref<GameObject>(music);
            g.AtmoSrc = Ref<GameObject>(object("Ambience"));
            g.pauseMenu = Ref<GameObject>(pauseMenu);
            g.fpc = Ref<Transform>(player->transform());
            g.speedUpAbilityNotificationIcon = Ref<GameObject>(object("SpeedUpIcon", false));
            // Takes the place of a real blood effect: the callback only counts, which is all the
            // tests need.
            g.bloodEffect = makeTemplate("Blood", [this](GameObject&) { ++bloodSpawned; });
        });
    }

    // A collectible at `pos` with a 1 m trigger and a model child.
    template <class Item>
    Item& item(const std::string& name, const std::string& tag, Vec3 pos)
    {
        GameObject& o = scene->createObject(name);
        // Tag and component type have to agree, so tests go through doc() and coin(), which pair
        // them.
        o.setTag(tag);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>([](BoxCollider& b) {
            b.isTrigger = true;
            b.size = {1, 1.5f, 1};
            // Half of the 1.5 height, so the box stands on `pos` and rises from there. Sideways it
            // reaches 0.5, which with the player's radius of 0.4 gives contact within about 0.9
            // along one axis.
            b.center = {0, 0.75f, 0};
        });
        // The suffix keeps the child's name apart from the item's, so a lookup by the item's name
        // cannot land on its model.
        GameObject& model = scene->createObject(name + "Model", &o.transform());
        // Any type used as Item needs an itemModle member that takes this reference.
        return o.addComponent<Item>([&](Item& i) { i.itemModle = Ref<GameObject>(model); });
    }
    DocumentItemManager& doc(const std::string& name, Vec3 pos) { return item<DocumentItemManager>(name, "Doc", pos); }
    CoinItemManager& coin(const std::string& name, Vec3 pos) { return item<CoinItemManager>(name, "Coin", pos); }

    // A fixed step, not the real clock, which is what lets tests reason in whole frames.
    void frame() { rt.frame(1.0 / 60.0); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Adding a half rounds to the nearest frame: 2.5 s gives 150.5, cut to 150. Without it, a
    // product just under a whole number would lose a frame.
    void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
    // Places the player's feet at `pos` and lets physics see it.
    void walkTo(Vec3 pos)
    {
        // A jump, not a walk: items between the old and the new place are not touched. The three
        // frames after it also count towards any running timer or delay.
        player->transform().setPosition(pos);
        frames(3);
    }
    // The name must belong to an object that carries a Label, as the result is used without a
    // check.
    std::string text(const std::string& name) const { return scene->find(name)->getComponent<Label>()->text(); }
};

} // namespace hf::test
