/*
 * Builds a playable level in stages: the layout file is read, its structure goes up, then the
 * shell of light, player, HUD, controllers and tour, then the contents of the rooms, and last the
 * navigation mesh and the enemy. The order follows the data, since the shell needs the player's
 * start from the structure and the contents need the GamePlayUI made in the shell. Within the
 * shell each step leaves its pointers in one LevelShell for the steps after it. The shell can also
 * be built alone, for a level without a layout file.
 */
#include "content/LevelScene.h"

#include "cards/InvisibleCardManager.h"
#include "cards/ShowDocsManager.h"
#include "content/ads/AdSetup.h"
#include "content/BakeNavMeshOnStart.h"
#include "content/EnemyTemplates.h"
#include "content/kit/AssetRoot.h"
#include "content/kit/LayoutBuilder.h"
#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/LevelHud.h"
#include "content/PlayerTemplate.h"
#include "content/sounds/GameSounds.h"
#include "enemy/DeadAnimationsManager.h"
#include "frontend/SceneFlow.h"
#include "generation/SpawnNPCManager.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "level/GameplayWaveSimulator.h"
#include "level/PhoneSleepManager.h"
#include "level/SharedState.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/StopwatchTimer.h"
#include "platform/ui/Label.h"
#include "player/FirstPersonController.h"

#include <cmath>

namespace hf
{

namespace
{

// Keeps the setup by reference, so the setup must outlive build(); both callers build within the
// statement that constructs the assembly.
class ShellAssembly
{
public:
    // A null set of materials is replaced by a fresh one, so bloodTemplate() can use m_ without a
    // check.
    ShellAssembly(Scene& scene, const LevelShellSetup& setup, std::shared_ptr<const kit::LevelMaterials> materials)
        : s_(scene), setup_(setup), m_(materials ? std::move(materials) : kit::makeLevelMaterials())
    {}

    LevelShell build()
    {
        // The order is fixed by what each step reads: controllers() needs the player's and the
        // HUD's objects, and the advertisements need the cards that controllers() stores in
        // shell_.
        lighting();
        player();
        shell_.hud = buildLevelHud(s_);
        controllers(shell_.hud);
        addLevelAds(s_, shell_.hud, shell_.cards);
        return shell_;
    }

private:
    void lighting()
    {
        const LevelLook& look = setup_.look;
        RenderSettings& r = s_.system<RenderSettings>();
        r.ambientLight = look.ambient;
        r.fog = look.fog != LayoutFog::None;
        // Any value other than the two named falls to ExponentialSquared, None included; with None
        // the flag above has already turned the fog off.
        r.fogMode = look.fog == LayoutFog::Linear        ? FogMode::Linear
                    : look.fog == LayoutFog::Exponential ? FogMode::Exponential
                                                         : FogMode::ExponentialSquared;
        r.fogColor = look.fogColor;
        r.fogDensity = look.fogDensity;
        r.fogStartDistance = look.fogStart;
        r.fogEndDistance = look.fogEnd;
    }

    void player()
    {
        PlayerSetup setup;
        setup.feet = setup_.playerFeet;
        setup.yaw = setup_.yaw;
        setup.walkSpeed = setup_.walkSpeed;
        setup.runSpeed = setup_.runSpeed;
        player_ = buildPlayer(s_, setup);
        // The body the enemy's kill animates: the camera hangs below it, so
        // the death sinks and tips the view while the view turns to the enemy.
        GameObject& body = s_.createObject("Body", &player_.root->transform());
        // buildPlayer() has already hung the arm, torch and voice below the camera, so they move
        // under the body with it.
        player_.camera->transform().setParent(&body.transform(), false);
        auto controller = AnimatorController::make("PlayerBody");
        const int layer = controller->addLayer("Base");
        // This clip has no channels, so living moves nothing. No transition leads from here to the
        // death state; that one carries DeadAnimationsManager's own name constant, so both sides
        // use the same text.
        controller->addState(layer, "Alive", AnimationClip::make("Alive", 1.0f, true));
        controller->addState(layer, DeadAnimationsManager::crazyDeathState, makeCrazyManDeathClip(""));
        Animator& animator = body.addComponent<Animator>([&](Animator& a) { a.controller = controller; });
        addKillPresentation(player_.camera->gameObject(), &animator);
    }

    AudioSource& loop(const char* name, const char* clip, float volume)
    {
        GameObject& o = s_.createObject(name);
        return kit::sound(o,
                          {.clip = gameSound(s_.runtime(), clip), .loop = true, .playOnAwake = true, .volume = volume});
    }

    void controllers(const LevelHud& hud)
    {
        Runtime& rt = s_.runtime();
        GameObject& watch = s_.createObject("Stopwatch");
        auto& timer = watch.addComponent<StopwatchTimer>([&](StopwatchTimer& t) {
            t.label = Ref<Label>(hud.timerText);
            // The stopwatch does not start by itself. GameManager and the tour are both given this
            // same one.
            t.runOnStart = false;
        });
        AudioSource& musicSource = loop("Music", "music_world", 0.7f);
        GameObject& music = musicSource.gameObject();
        // The music object starts inactive, while the ambience is left active. GameManager gets
        // the music's object as well as its source, so it can switch the one and control the
        // other.
        music.setActive(false);
        AudioSource& atmo = loop("Ambience", "ambience_drone", 0.3f);
        GameObject& jingles = s_.createObject("GameState");
        // The source has no clip of its own; GameManager receives the win and lose jingles next to
        // it.
        auto& jingleSource = kit::sound(jingles, {});

        GameObject& hudObject = s_.createObject("GamePlayUIManager");
        // The pointer is kept in shell_ because the cards, GameManager and later the layout's
        // contents are wired after it. The touch panel is added by hand, as it belongs to the
        // player and wire() leaves it out.
        shell_.gamePlayUI = &hudObject.addComponent<GamePlayUI>([&](GamePlayUI& h) {
            hud.wire(h);
            h.moveUI = Ref<GameObject>(player_.playerUI);
        });

        // The cards before the layout's pick-ups: their speed-up serves every
        // card request before any pick-up sees it.
        shell_.cards = buildLevelCards(s_, {.canvas = hud.gamePlayPanel->transform().parent(),
                                            .playPanel = &hud.gamePlayPanel->transform(),
                                            .listener = &player_.camera->transform(),
                                            .controller = player_.controller});

        // Comes after the player, the HUD, the sound sources and the cards, since the setup below
        // takes references to objects from all four.
        GameObject& manager = s_.createObject("GameManager");
        manager.addComponent<PhoneSleepManager>();
        manager.addComponent<GameManager>([&](GameManager& g) {
            g.gamePlayUI = Ref<GamePlayUI>(shell_.gamePlayUI);
            g.timer = Ref<StopwatchTimer>(timer);
            g.pickEffectObj = Ref<GameObject>(hud.pickFlash);
            g.playerArm = Ref<GameObject>(player_.arm);
            g.voiceSrc = Ref<AudioSource>(player_.voice);
            g.hearthSound = gameSound(rt, "heartbeat");
            g.winSound = gameSound(rt, "breath_heavy");
            g.playerCh = Ref<CharacterController>(player_.characterController);
            g.camPlayer = Ref<Transform>(player_.camera->transform());
            g.deadEffect = Ref<GameObject>(hud.deadEffect);
            g.deadFilter = Ref<ColorFilter>(player_.deadFilter);
            g.deadVignette = Ref<Vignette>(player_.deadVignette);
            g.camLensBlur = Ref<LensDistortionBlur>(player_.lensBlur);
            // A template rather than an object: no blood lies in the scene until something makes
            // an instance of it.
            g.bloodEffect = bloodTemplate();
            g.gameStateSrc = Ref<AudioSource>(jingleSource);
            g.winClip = gameSound(rt, "jingle_win");
            g.deadClip = gameSound(rt, "jingle_lose");
            g.musicSrc = Ref<GameObject>(music);
            g.AtmoSrc = Ref<GameObject>(atmo.gameObject());
            g.musicWorldSrc = Ref<AudioSource>(musicSource);
            g.fpc = Ref<Transform>(player_.root->transform());
            g.speedUpEffect = Ref<GameObject>(hud.speedUpEffect);
            // The icon is the one the cards made, so buildLevelCards() must have run; the effect
            // in the line above is the HUD's.
            g.speedUpAbilityNotificationIcon = Ref<GameObject>(shell_.cards.speedUpIcon);
            g.pauseMenu = Ref<GameObject>(hud.pauseMenu);
        });
        // The difficulty holder clears the ability flags of a previous run.
        shell_.waveSimulator = &s_.createObject("GameplayWaveSimulator");
        shell_.waveSimulator->addComponent<GameplayWaveSimulator>([&](GameplayWaveSimulator& w) {
            w.invisible = Ref<InvisibleCardManager>(shell_.cards.invisible);
            w.docs = Ref<ShowDocsManager>(shell_.cards.reveal);
        });

        TourSetup tour;
        tour.shots = setup_.tourShots;
        tour.title = setup_.title;
        tour.hint = setup_.hint;
        // With no blend the view jumps from shot to shot instead of gliding between rooms through
        // their walls.
        tour.blendSeconds = 0.0f;
        tour.gameplayUI = Ref<GameObject>(hud.gamePlayPanel);
        tour.playerUI = Ref<GameObject>(player_.playerUI);
        tour.gameTimer = Ref<StopwatchTimer>(timer);
        tour.sourceMusic = Ref<AudioSource>(musicSource);
        tour.sourceAtmo = Ref<AudioSource>(atmo);
        shell_.tour = buildTour(s_, tour);
    }

    TemplateRef bloodTemplate()
    {
        auto mesh = Meshes::cylinder(0.55f, 0.01f, 20);
        // Copied to a local so that the lambda captures the material itself. Naming m_ inside it
        // would capture this, and the assembly is gone once the level is built, while the template
        // may still be used.
        auto material = m_->blood;
        return makeTemplate("BloodEffect", [=](GameObject& root) {
            for (int i = 0; i < 3; ++i)
            {
                // Three overlapping pools in a shallow zigzag: x is -0.3, 0 and 0.3, and z is 0,
                // 0.2 and 0. Their scale shrinks by a quarter each time, 1, 0.75 and 0.5, and the
                // factor 0.7 makes them ovals.
                GameObject& pool =
                    kit::child(root.transform(), "Pool", {0.3f * float(i) - 0.3f, 0.01f, 0.2f * float(i % 2)});
                pool.transform().setLocalScale(Vec3{1.0f, 1.0f, 0.7f} * (1.0f - 0.25f * float(i)));
                kit::mesh(pool, mesh, material, kit::NoShadows);
            }
        });
    }

    Scene& s_;
    const LevelShellSetup& setup_;
    std::shared_ptr<const kit::LevelMaterials> m_;
    LevelShell shell_;
    // Another name for the player inside shell_, so whatever player() stores here is part of what
    // build() returns. It has to stay declared after shell_.
    PlayerObjects& player_ = shell_.player;
};

class LevelAssembly
{
public:
    // Members are initialised in the order they are declared, so m_ must stay above layout_, which
    // is built with it. The rooms and the shell then share one set of materials.
    LevelAssembly(Scene& scene, const LevelLayout& layout, const LevelSceneSetup& setup)
        : s_(scene), setup_(setup), m_(setup.materials ? setup.materials : kit::makeLevelMaterials()),
          layout_(scene, layout, m_)
    {}

    void build()
    {
        // Has to come first: the player's start and facing used for the shell are read from what
        // this records.
        layout_.buildStructure();
        const BuiltLayout& built = layout_.built();
        const LevelShellSetup shell{.playerFeet = built.playerStart,
                                    .yaw = built.facingDegrees,
                                    .title = setup_.title,
                                    .hint = setup_.hint,
                                    .tourShots = setup_.tourShots,
                                    .walkSpeed = setup_.walkSpeed,
                                    .runSpeed = setup_.runSpeed,
                                    .look = layout_.layout().look};
        const LevelShell made = ShellAssembly(s_, shell, m_).build();
        // Waits for the shell, because the contents are given its GamePlayUI, and because the
        // shell's cards must exist before the pick-ups.
        layout_.buildContents({.hud = Ref<GamePlayUI>(made.gamePlayUI)});
        enemy();
    }

private:
    // The mesh is baked from the level's colliders once they are in the
    // physics world, before the enemy's first step; then the enemy stands
    // at the patrol point furthest into the level.
    void enemy()
    {
        GameObject& nav = s_.createObject("NavMesh", &layout_.root());
        // Baked for the player's capsule: with the default 2 m clearance and
        // 0.5 m radius, voxel rounding shuts every 2.2 m by 1.5 m door and
        // cuts the mesh into rooms.
        nav.addComponent<NavMeshSurface>([](NavMeshSurface& n) {
            n.settings.agentHeight = FirstPersonController::kStandHeight;
            // The same radius as the CharacterController in buildPlayer(); change the two
            // together, or the mesh no longer fits the capsule it is meant for.
            n.settings.agentRadius = 0.4f;
        });
        nav.addComponent<BakeNavMeshOnStart>();
        const std::vector<Vec3>& points = layout_.built().patrolPoints;
        // Only the enemy is left out here. The navigation mesh above is still set up, and the
        // level remains playable.
        if (points.empty())
        {
            Log::warning(setup_.layout + ": the layout has no patrol point; the level has no enemy");
            return;
        }
        const Vec3 at = points.back();
        // The enemy stands on the last point and looks back towards the first. With a single point
        // this difference is zero.
        const Vec3 towards = points.front() - at;
        // Yaw 0 faces +z, hence x before z in atan2: a direction of (3, 0, 0) gives 90 degrees,
        // and the zero vector of a single point gives 0. A level without an enemy of its own takes
        // the index chosen in the shop.
        placeEnemy(s_, setup_.enemy ? int(*setup_.enemy) : SpawnNPCManager::npcIndex, at,
                   Quat::euler(0.0f, std::atan2(towards.x, towards.z) * Mathf::Rad2Deg, 0.0f));
    }

    Scene& s_;
    const LevelSceneSetup& setup_;
    std::shared_ptr<const kit::LevelMaterials> m_;
    LayoutBuilder layout_;
};

} // namespace

// Everything that can fail is settled before the first object is made, so a bad path or layout
// leaves no half-built level behind. Both failures are passed to SceneFlow with the scene's build
// index.
void buildLevelScene(Scene& scene, const LevelSceneSetup& setup)
{
    // An absolute path is a file from the command line, not an asset.
    const std::string path = setup.layout.starts_with("/") ? setup.layout : assetPath(scene.runtime(), setup.layout);
    if (path.empty())
    {
        SceneFlow::LoadFailed(scene.runtime(), scene.buildIndex(),
                              "level " + setup.layout + ": the runtime has no asset directory");
        return;
    }
    LayoutResult loaded = loadPlayableLevel(path);
    if (auto* error = std::get_if<LayoutError>(&loaded))
    {
        SceneFlow::LoadFailed(scene.runtime(), scene.buildIndex(), "level layout " + error->message());
        return;
    }
    installLevelDump(scene.runtime());
    // Lives until the function returns, so the whole level is built within one batch;
    // buildPlayer() opens its own inside it.
    Scene::Batch batch(scene);
    LevelAssembly(scene, std::get<LevelLayout>(loaded), setup).build();
}

// Opens no batch, unlike buildLevelScene(). A caller that wants the whole shell in one batch must
// hold it around this call, as buildPlayer() covers only its own part.
LevelShell buildLevelShell(Scene& scene, const LevelShellSetup& setup,
                           std::shared_ptr<const kit::LevelMaterials> materials)
{
    return ShellAssembly(scene, setup, std::move(materials)).build();
}

} // namespace hf
