#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "content/BakeNavMeshOnStart.h"
#include "content/Content.h"
#include "content/EnemyTemplates.h"
#include "content/LampFlicker.h"
#include "content/LevelHud.h"
#include "content/LevelLayout.h"
#include "content/LevelPhysics.h"
#include "content/sounds/GameSounds.h"
#include "content/PlayerTemplate.h"
#include "content/TourTemplate.h"
#include "enemy/DeadAnimationsManager.h"
#include "generation/SpawnNPCManager.h"
#include "level/CoinItemManager.h"
#include "level/DestroyWithDelay.h"
#include "level/DocumentItemManager.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "level/GameplayWaveSimulator.h"
#include "level/PhoneSleepManager.h"
#include "level/RotateItemAround.h"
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
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/StopwatchTimer.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <vector>

namespace hf
{

namespace
{

constexpr float kDoorHeight = 2.2f;

struct Materials
{
    std::shared_ptr<Material> wall, floor, ceiling, frame, door, paper, coin, lamp, speed, blood;

    Materials()
    {
        wall = Material::create("Wall", Color(0.45f, 0.41f, 0.38f), ProceduralTextures::brick(256, 11, Color::fromHex(0x5a3a30)));
        floor = Material::create("Floor", Color(0.5f, 0.5f, 0.48f),
                                 ProceduralTextures::tiles(256, 12, Color::fromHex(0x8c8a80), Color::fromHex(0x2e2d2a)));
        ceiling = Material::create("Ceiling", Color(0.35f, 0.35f, 0.34f), ProceduralTextures::concrete(256, 13));
        frame = Material::create("DoorFrame", Color(0.6f, 0.6f, 0.6f), ProceduralTextures::rust(128, 14));
        door = Material::create("Door", Color(0.38f, 0.26f, 0.16f), ProceduralTextures::noise(128, 15, Color::fromHex(0x3a2818), Color::fromHex(0x6a4a2c)));
        paper = Material::create("Paper", Color::white(), ProceduralTextures::paper(128, 16));
        paper->setColor("_EmissionColor", Color(0.25f, 0.23f, 0.18f));
        coin = Material::create("Coin", Color(0.95f, 0.75f, 0.2f));
        coin->setColor("_EmissionColor", Color(0.45f, 0.32f, 0.05f));
        coin->setFloat("_Smoothness", 0.8f);
        lamp = Material::create("LampGlow", Color(1.0f, 0.9f, 0.7f));
        lamp->setColor("_EmissionColor", Color(2.0f, 1.7f, 1.1f));
        speed = Material::create("SpeedUp", Color(0.2f, 0.6f, 1.0f));
        speed->setColor("_EmissionColor", Color(0.3f, 0.9f, 1.6f));
        blood = Material::create("Blood", Color(0.35f, 0.0f, 0.0f));
        blood->setFloat("_Smoothness", 0.9f);
    }
};

void addMesh(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, bool shadows = true)
{
    o.addComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.setSharedMaterial(std::move(material));
        r.castShadows = shadows;
    });
}

GameObject& solid(Scene& s, const std::string& name, Transform& parent, Vec3 centre, Vec3 size,
                  std::shared_ptr<Material> material, bool collide = true)
{
    GameObject& o = s.createObject(name, &parent);
    o.transform().setPosition(centre);
    addMesh(o, Meshes::box(size), std::move(material));
    if (collide)
        addBoxCollider(o, size);
    return o;
}

void trigger(GameObject& o, Vec3 size) { addBoxCollider(o, size, {0.0f, size.y * 0.5f, 0.0f}, true); }

AudioSource& source(GameObject& o, AudioClipRef clip, bool loop, bool playOnAwake, float volume)
{
    return o.addComponent<AudioSource>([&](AudioSource& a) {
        a.playOnAwake = playOnAwake && clip;
        a.setClip(std::move(clip));
        a.setLoop(loop);
        a.setVolume(volume);
    });
}

// A short-lived glow for pick-ups.
TemplateRef glowBurst(std::string name, Color color, float intensity)
{
    return makeTemplate(std::move(name), [=](GameObject& root) {
        root.addComponent<Light>([&](Light& l) {
            l.color = color;
            l.intensity = intensity;
            l.range = 4.0f;
        });
        root.addComponent<DestroyWithDelay>([](DestroyWithDelay& d) { d.m_Delay = 0.6f; });
    });
}

class LevelBuilder
{
public:
    LevelBuilder(Scene& scene, const LevelLayout& layout) : s_(scene), l_(layout) {}

    void build()
    {
        lighting();
        GameObject& world = s_.createObject("Level");
        geometry(world.transform());
        player();
        LevelHud hud = buildLevelHud(s_);
        controllers(hud);
        items(world.transform());
        enemy(world.transform());
    }

private:
    void lighting()
    {
        RenderSettings& r = s_.system<RenderSettings>();
        r.ambientLight = Color(0.035f, 0.035f, 0.045f);
        r.fog = true;
        r.fogMode = FogMode::ExponentialSquared;
        r.fogColor = Color(0.01f, 0.01f, 0.014f);
        r.fogDensity = 0.07f;
    }

    void geometry(Transform& world)
    {
        const float c = l_.cell;
        const float h = l_.height;
        // One slab under the whole map for walking; tiles on top for looks.
        const Vec3 far = l_.centre(0, l_.columnCount() - 1);
        const Vec3 mid{far.x * 0.5f, -0.25f, far.z * 0.5f};
        GameObject& ground = s_.createObject("Ground", &world);
        ground.transform().setPosition(mid);
        addBoxCollider(ground, {far.x + c, 0.5f, far.z + c});
        auto floorTile = Meshes::plane(c, c);
        auto ceilingTile = Meshes::plane(c, c);
        for (int r = 0; r < l_.rowCount(); ++r)
            for (int col = 0; col < l_.columnCount(); ++col)
            {
                const CellKind k = l_.at(r, col);
                const Vec3 p = l_.centre(r, col);
                const std::string at = std::to_string(r) + "_" + std::to_string(col);
                if (k == CellKind::Wall)
                {
                    solid(s_, "Wall_" + at, world, p + Vec3{0, h * 0.5f, 0}, {c, h, c}, m_.wall);
                    continue;
                }
                if (k == CellKind::Void)
                    continue;
                GameObject& tile = s_.createObject("Floor_" + at, &world);
                tile.transform().setPosition(p);
                addMesh(tile, floorTile, m_.floor, false);
                GameObject& top = s_.createObject("Ceiling_" + at, &world);
                top.transform().setPositionAndRotation(p + Vec3{0, h, 0}, Quat::euler(180.0f, 0.0f, 0.0f));
                addMesh(top, ceilingTile, m_.ceiling, false);
                if (k == CellKind::DoorNorthSouth || k == CellKind::DoorEastWest)
                    door(world, p, k == CellKind::DoorNorthSouth, at);
            }
    }

    // A frame in the wall and a leaf standing open against it.
    void door(Transform& world, Vec3 p, bool passageNorthSouth, const std::string& at)
    {
        const float c = l_.cell;
        const float h = l_.height;
        const float jamb = 0.25f;
        const Vec3 across = passageNorthSouth ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
        const Vec3 along = passageNorthSouth ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
        auto size = [&](float a, float y, float b) { return across * a + along * b + Vec3{0, y, 0}; };
        solid(s_, "DoorLintel_" + at, world, p + Vec3{0, (kDoorHeight + h) * 0.5f, 0}, size(c, h - kDoorHeight, c), m_.wall);
        for (float side : {-1.0f, 1.0f})
            solid(s_, "DoorJamb_" + at, world, p + across * (side * (c * 0.5f - jamb * 0.5f)) + Vec3{0, kDoorHeight * 0.5f, 0},
                  size(jamb, kDoorHeight, c * 0.6f), m_.frame);
        GameObject& leaf = s_.createObject("Door_" + at, &world);
        leaf.setTag("Door");
        const float width = c - 2.0f * jamb;
        leaf.transform().setPosition(p + across * (c * 0.5f - jamb - 0.03f) + along * (width * 0.5f - c * 0.3f) +
                                     Vec3{0, kDoorHeight * 0.5f - 0.02f, 0});
        addMesh(leaf, Meshes::box(size(0.05f, kDoorHeight - 0.05f, width)), m_.door);
    }

    Vec3 cellOf(CellKind kind) const
    {
        for (int r = 0; r < l_.rowCount(); ++r)
            for (int c = 0; c < l_.columnCount(); ++c)
                if (l_.at(r, c) == kind)
                    return l_.centre(r, c);
        return {};
    }

    void player()
    {
        PlayerSetup setup;
        setup.feet = cellOf(CellKind::PlayerStart);
        setup.yaw = l_.facingDegrees;
        setup.walkSpeed = 8.0f;
        setup.runSpeed = 12.0f;
        player_ = buildPlayer(s_, setup);
        // The body the enemy's kill animates: the camera hangs below it, so
        // the death sinks and tips the view while the view turns to the enemy.
        GameObject& body = s_.createObject("Body", &player_.root->transform());
        player_.camera->transform().setParent(&body.transform(), false);
        auto controller = AnimatorController::make("PlayerBody");
        const int layer = controller->addLayer("Base");
        controller->addState(layer, "Alive", AnimationClip::make("Alive", 1.0f, true));
        controller->addState(layer, DeadAnimationsManager::crazyDeathState, makeCrazyManDeathClip(""));
        body_ = &body.addComponent<Animator>([&](Animator& a) { a.controller = controller; });
        addKillPresentation(player_.camera->gameObject(), body_);
    }

    void controllers(const LevelHud& hud)
    {
        Runtime& rt = s_.runtime();
        GameObject& watch = s_.createObject("Stopwatch");
        auto& timer = watch.addComponent<StopwatchTimer>([&](StopwatchTimer& t) {
            t.label = Ref<Label>(hud.timerText);
            t.runOnStart = false;
        });
        GameObject& music = s_.createObject("Music");
        auto& musicSource = source(music, gameSound(rt, "music_world"), true, true, 0.7f);
        music.setActive(false);
        GameObject& ambience = s_.createObject("Ambience");
        auto& atmo = source(ambience, gameSound(rt, "ambience_drone"), true, true, 0.3f);
        GameObject& jingles = s_.createObject("GameState");
        auto& jingleSource = source(jingles, {}, false, false, 1.0f);

        GameObject& hudObject = s_.createObject("GamePlayUIManager");
        hud_ = &hudObject.addComponent<GamePlayUI>([&](GamePlayUI& h) {
            hud.wire(h);
            h.moveUI = Ref<GameObject>(player_.playerUI);
        });

        GameObject& manager = s_.createObject("GameManager");
        manager.addComponent<PhoneSleepManager>();
        gm_ = &manager.addComponent<GameManager>([&](GameManager& g) {
            g.gamePlayUI = Ref<GamePlayUI>(hud_);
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
            g.bloodEffect = bloodTemplate();
            g.gameStateSrc = Ref<AudioSource>(jingleSource);
            g.winClip = gameSound(rt, "jingle_win");
            g.deadClip = gameSound(rt, "jingle_lose");
            g.musicSrc = Ref<GameObject>(music);
            g.AtmoSrc = Ref<GameObject>(ambience);
            g.musicWorldSrc = Ref<AudioSource>(musicSource);
            g.fpc = Ref<Transform>(player_.root->transform());
            g.speedUpEffect = Ref<GameObject>(hud.speedUpEffect);
            g.speedUpAbilityNotificationIcon = Ref<GameObject>(hud.speedUpIcon);
            g.pauseMenu = Ref<GameObject>(hud.pauseMenu);
        });
        // The abilities' level components: the magnet sets the pick-up
        // distance when it starts, the difficulty holder clears the ability
        // flags of a previous run, the invisibility flag the enemy reads.
        s_.createObject("MagnetAbility").addComponent<MagnetAbility>();
        s_.createObject("GameplayWaveSimulator").addComponent<GameplayWaveSimulator>();
        s_.createObject("InvisibleCardManager").addComponent<InvisibleCardManager>();

        TourSetup tour;
        tour.shots = tourShots();
        tour.blendSeconds = 0.0f;
        tour.gameplayUI = Ref<GameObject>(hud.gamePlayPanel);
        tour.playerUI = Ref<GameObject>(player_.playerUI);
        tour.gameTimer = Ref<StopwatchTimer>(timer);
        tour.sourceMusic = Ref<AudioSource>(musicSource);
        tour.sourceAtmo = Ref<AudioSource>(atmo);
        buildTour(s_, tour);
    }

    // Over the start room, across the middle room, and down the long hall
    // the enemy walks. The paths cross walls, so the shots cut.
    static std::vector<TourShot> tourShots()
    {
        return {{{11.0f, 2.6f, 21.0f}, {3.0f, 0.8f, 27.0f}},
                {{17.0f, 2.6f, 17.0f}, {28.0f, 0.5f, 26.0f}},
                {{8.0f, 2.4f, 4.0f}, {40.0f, 0.5f, 4.0f}}};
    }

    // The mesh is baked from the level's colliders once they are in the
    // physics world, before the enemy's first step; then the enemy stands
    // at the patrol point furthest into the level.
    void enemy(Transform& world)
    {
        GameObject& nav = s_.createObject("NavMesh", &world);
        nav.addComponent<NavMeshSurface>();
        nav.addComponent<BakeNavMeshOnStart>();
        if (patrolPoints_.empty())
        {
            Log::warning("Tutorial: the layout has no patrol point; the level has no enemy");
            return;
        }
        const Vec3 at = patrolPoints_.back();
        const Vec3 towards = patrolPoints_.front() - at;
        placeEnemy(s_, SpawnNPCManager::npcIndex, at,
                   Quat::euler(0.0f, std::atan2(towards.x, towards.z) * Mathf::Rad2Deg, 0.0f));
    }

    TemplateRef bloodTemplate()
    {
        auto mesh = Meshes::cylinder(0.55f, 0.01f, 20);
        auto material = m_.blood;
        return makeTemplate("BloodEffect", [=](GameObject& root) {
            for (int i = 0; i < 3; ++i)
            {
                GameObject& pool = root.scene().createObject("Pool", &root.transform());
                pool.transform().setLocalPosition({0.3f * float(i) - 0.3f, 0.01f, 0.2f * float(i % 2)});
                pool.transform().setLocalScale(Vec3{1.0f, 1.0f, 0.7f} * (1.0f - 0.25f * float(i)));
                addMesh(pool, mesh, material, false);
            }
        });
    }

    void items(Transform& world)
    {
        Runtime& rt = s_.runtime();
        auto pickDoc = gameSound(rt, "pickup_document");
        auto pickCoin = gameSound(rt, "pickup_coin");
        auto docBurst = glowBurst("DocBurst", Color(1.0f, 0.95f, 0.8f), 3.0f);
        auto money = glowBurst("MoneyBurst", Color(1.0f, 0.8f, 0.3f), 2.0f);
        auto sheet = Meshes::box({0.32f, 0.02f, 0.42f});
        auto disc = Meshes::cylinder(0.18f, 0.04f, 20);
        int lamps = 0, docs = 0, coins = 0, points = 0, other = 0;
        for (int r = 0; r < l_.rowCount(); ++r)
            for (int c = 0; c < l_.columnCount(); ++c)
            {
                const Vec3 p = l_.centre(r, c);
                switch (l_.at(r, c))
                {
                case CellKind::Document:
                {
                    GameObject& o = s_.createObject("Document_" + std::to_string(++docs), &world);
                    o.setTag("Doc");
                    o.transform().setPosition(p);
                    trigger(o, {1.0f, 1.8f, 1.0f});
                    auto& src = source(o, {}, false, false, 1.0f);
                    GameObject& model = s_.createObject("Model", &o.transform());
                    model.transform().setLocalPositionAndRotation({0, 1.0f, 0}, Quat::euler(-25.0f, 0, 0));
                    addMesh(model, sheet, m_.paper);
                    model.addComponent<RotateItemAround>([](RotateItemAround& s) { s.rotationSpeed = 0.25f; });
                    o.addComponent<DocumentItemManager>([&](DocumentItemManager& d) {
                        d.itemModle = Ref<GameObject>(model);
                        d.gameplayManager = Ref<GamePlayUI>(hud_);
                        d.src = Ref<AudioSource>(src);
                        d.pickSound = pickDoc;
                        d.pickEffectVfx = docBurst;
                    });
                    break;
                }
                case CellKind::Coin:
                {
                    GameObject& o = s_.createObject("Coin_" + std::to_string(++coins), &world);
                    o.setTag("Coin");
                    o.transform().setPosition(p);
                    trigger(o, {1.0f, 1.8f, 1.0f});
                    auto& src = source(o, {}, false, false, 0.8f);
                    GameObject& model = s_.createObject("Model", &o.transform());
                    model.transform().setLocalPosition({0, 0.9f, 0});
                    GameObject& face = s_.createObject("Face", &model.transform());
                    face.transform().setLocalRotation(Quat::euler(90.0f, 0, 0));
                    addMesh(face, disc, m_.coin);
                    model.addComponent<RotateItemAround>([](RotateItemAround& s) { s.rotationSpeed = 0.5f; });
                    o.addComponent<CoinItemManager>([&](CoinItemManager& k) {
                        k.itemModle = Ref<GameObject>(model);
                        k.gameplayManager = Ref<GamePlayUI>(hud_);
                        k.src = Ref<AudioSource>(src);
                        k.pickSound = pickCoin;
                        k.moneyVfx = money;
                    });
                    break;
                }
                case CellKind::Lamp: lamp(world, p, ++lamps); break;
                case CellKind::PatrolPoint:
                {
                    GameObject& o = s_.createObject("PatrolPoint_" + std::to_string(++points), &world);
                    o.setTag("npcpatrolpoint");
                    o.transform().setPosition(p);
                    patrolPoints_.push_back(p);
                    break;
                }
                case CellKind::SpeedUp:
                {
                    GameObject& o = s_.createObject("SpeedUp_" + std::to_string(++other), &world);
                    o.setTag("SpeedUp");
                    o.transform().setPosition(p);
                    trigger(o, {1.0f, 1.8f, 1.0f});
                    GameObject& model = s_.createObject("Model", &o.transform());
                    model.transform().setLocalPosition({0, 0.9f, 0});
                    addMesh(model, Meshes::capsule(0.12f, 0.45f), m_.speed);
                    model.addComponent<RotateItemAround>([](RotateItemAround& s) { s.rotationSpeed = 0.6f; });
                    model.addComponent<Light>([](Light& l) {
                        l.color = Color(0.3f, 0.7f, 1.0f);
                        l.intensity = 0.8f;
                        l.range = 3.0f;
                    });
                    break;
                }
                case CellKind::Obstacle:
                    placeDeadlyObstacle(s_, p, {l_.cell * 0.8f, 0.6f, l_.cell * 0.8f}, &world).setName(
                        "Obstacle_" + std::to_string(++other));
                    break;
                default: break;
                }
            }
    }

    void lamp(Transform& world, Vec3 p, int index)
    {
        GameObject& o = s_.createObject("Lamp_" + std::to_string(index), &world);
        o.transform().setPosition(p + Vec3{0, l_.height - 0.12f, 0});
        addMesh(o, Meshes::box({0.5f, 0.06f, 0.2f}), m_.lamp, false);
        GameObject& bulb = s_.createObject("Light", &o.transform());
        bulb.transform().setLocalPosition({0, -0.3f, 0});
        auto& light = bulb.addComponent<Light>([](Light& l) {
            l.color = Color(1.0f, 0.78f, 0.5f);
            l.intensity = 1.6f;
            l.range = 7.5f;
        });
        o.addComponent<LampFlicker>([&](LampFlicker& f) {
            f.lamp = Ref<Light>(light);
            f.baseIntensity = light.intensity;
            f.seed = float(index) * 7.3f;
        });
    }

    Scene& s_;
    const LevelLayout& l_;
    Materials m_;
    PlayerObjects player_;
    Animator* body_ = nullptr;
    std::vector<Vec3> patrolPoints_;
    GamePlayUI* hud_ = nullptr;
    GameManager* gm_ = nullptr;
};

} // namespace

void buildTutorialLevel(Scene& scene)
{
    const std::string path = contentAssetDirectory() + "/levels/tutorial.txt";
    LayoutResult loaded = loadLevelLayout(path);
    if (auto* error = std::get_if<LayoutError>(&loaded))
    {
        Log::error("level layout " + error->message());
        scene.runtime().requestQuit("level layout " + error->message());
        return;
    }
    installLevelDump(scene.runtime());
    Scene::Batch batch(scene);
    LevelBuilder(scene, std::get<LevelLayout>(loaded)).build();
}

} // namespace hf
