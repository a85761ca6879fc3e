// The launch scene: the opening clip, drawn in-engine. A slow walk down a
// dark corridor towards a door under a failing lamp, the title fading in
// over it, then out to black.
#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/kit/Ui.h"
#include "content/Scenes.h"
#include "frontend/OpenSceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/VideoPlayer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace hf
{

namespace
{

// Sets the clip's length and the pace of the walk. The fades in pose() use fixed seconds, the last
// ending at 6.0, so a new length means moving them too.
constexpr double kClipSeconds = 6.0;
// The corridor is centred on the origin, so it runs from z = -8 to 8.
constexpr float kCorridorLength = 16.0f;

// The parts of the scene that move or change during the clip. The building functions fill it, and
// the clip then keeps a copy.
struct OpeningShot
{
    Ref<Transform> camera;
    Ref<Light> lamp;
    Ref<Light> doorGlow;
    Ref<CanvasGroup> title;
    Ref<CanvasGroup> black;
};

// 0 → 1 over [from, to].
float ramp(double t, double from, double to) { return float(std::clamp((t - from) / (to - from), 0.0, 1.0)); }

// Sets the whole shot from t alone and remembers nothing between calls, so any moment can be posed
// in any order. Each part is tested first, so one that is gone is skipped.
void pose(const OpeningShot& shot, double t)
{
    if (shot.camera)
    {
        // Starts fast and slows to a stop. Halfway, at 3 s, walk is already 0.75 and z is -0.25;
        // at the end z is 2, well short of the door.
        const float walk = 1.0f - std::pow(1.0f - float(t / kClipSeconds), 2.0f);
        const float bob = 0.03f * std::sin(float(t) * 5.0f);
        shot.camera->setPosition({0.0f, 1.6f + bob, -kCorridorLength * 0.5f + 1.0f + walk * 9.0f});
    }
    // A failing tube: mostly on, with dropouts at fixed moments of the clip.
    if (shot.lamp)
    {
        // The phase repeats about every 0.68 s. Each round has two dropouts, a longer one above
        // 4.6 and a brief one from 2.1 to 2.25: t = 0.3 gives 2.19, so the lamp is dim.
        const double phase = std::fmod(t * 7.3, 5.0);
        shot.lamp->intensity = (phase > 4.6 || (phase > 2.1 && phase < 2.25)) ? 0.15f : 1.6f;
    }
    if (shot.doorGlow)
        shot.doorGlow->intensity = 0.6f + 1.4f * ramp(t, 1.0, 4.5);
    // The product of a rise and a fall: full from 2.6 to 4.6 s, half at 5.0, gone at 5.4, before
    // the picture is fully black.
    if (shot.title)
        shot.title->alpha = ramp(t, 1.2, 2.6) * (1.0f - ramp(t, 4.6, 5.4));
    // Starts at 1, clears by 0.8 s and returns to 1 at 6.0. The two ramps do not overlap in time,
    // so the sum stays within 0..1.
    if (shot.black)
        shot.black->alpha = 1.0f - ramp(t, 0.0, 0.8) + ramp(t, 5.3, 6.0);
}

void buildCorridor(Scene& scene, OpeningShot& shot)
{
    auto wall = kit::material("OpeningWall", Color(0.11f, 0.1f, 0.09f));
    auto floor = kit::material("OpeningFloor", Color(0.07f, 0.065f, 0.06f));
    auto door = kit::material("OpeningDoor", Color(0.25f, 0.06f, 0.04f), Color(0.35f, 0.05f, 0.02f));
    auto tube = kit::material("OpeningTube", Color(0.9f, 0.9f, 0.8f), Color(1.2f, 1.15f, 0.9f));
    GameObject& room = kit::object(scene, "Corridor");
    const float half = kCorridorLength * 0.5f;
    // Each slab is 0.1 thick and set off by half of that, so the inner faces lie at y = 0 and 3
    // and at x = -1.5 and 1.5.
    kit::block(room.transform(), "Floor", {0, -0.05f, 0}, {3.0f, 0.1f, kCorridorLength}, floor, false);
    kit::block(room.transform(), "Ceiling", {0, 3.05f, 0}, {3.0f, 0.1f, kCorridorLength}, wall, false);
    kit::block(room.transform(), "WallLeft", {-1.55f, 1.5f, 0}, {0.1f, 3.0f, kCorridorLength}, wall, false);
    kit::block(room.transform(), "WallRight", {1.55f, 1.5f, 0}, {0.1f, 3.0f, kCorridorLength}, wall, false);
    kit::block(room.transform(), "End", {0, 1.5f, half}, {3.0f, 3.0f, 0.1f}, wall, false);
    // The back of the door lies at z = 7.95, exactly on the front face of the end wall, and its
    // foot is on the floor.
    kit::block(room.transform(), "Door", {0, 1.05f, half - 0.08f}, {1.0f, 2.1f, 0.06f}, door, false);

    GameObject& lamp = kit::child(room.transform(), "Lamp", {0, 2.9f, 1.5f});
    kit::mesh(lamp, Meshes::box({0.15f, 0.05f, 1.2f}), tube, kit::NoShadows);
    shot.lamp = Ref<Light>(kit::light(lamp, {.color = Color(0.9f, 0.95f, 1.0f), .intensity = 1.6f, .range = 9.0f}));
    GameObject& glow = kit::child(room.transform(), "DoorGlow", {0, 2.4f, half - 0.6f});
    shot.doorGlow =
        Ref<Light>(kit::light(glow, {.color = Color(1.0f, 0.25f, 0.12f), .intensity = 0.6f, .range = 5.0f}));

    // The same place pose() gives at t = 0: height 1.6 and z = -7, one unit inside the corridor.
    GameObject& view = kit::object(scene, "OpeningCamera", nullptr, {0, 1.6f, -half + 1.0f});
    view.addComponent<Camera>([](Camera& c) {
        c.fieldOfView = 62.0f;
        c.backgroundColor = Color(0, 0, 0, 1);
    });
    shot.camera = Ref<Transform>(view.transform());
}

// The title's panel has no colour of its own; it groups the two lines so that one alpha fades
// both. The black panel is made after it, to cover the title as well.
void buildTitle(Scene& scene, OpeningShot& shot)
{
    RectTransform& root = ui::canvas(scene, "OpeningCanvas", 0);
    CanvasGroup& title = ui::fadingPanel(scene, "Title", root.transform(), ui::fill(), Color(0, 0, 0, 0), 0.0f);
    ui::label(scene, "TitleText", title.transform(), ui::at({0.5f, 0.5f}, {0, 40}, {1000, 170}), "HUSHFALL",
              {.size = 150.0f, .color = ui::kInk, .bold = true});
    ui::label(scene, "TitleLine", title.transform(), ui::at({0.5f, 0.5f}, {0, -80}, {1000, 60}),
              "keep quiet. keep moving.", {.size = 40.0f, .color = ui::kDim});
    shot.title = Ref<CanvasGroup>(title);
    shot.black = Ref<CanvasGroup>(ui::fadingPanel(scene, "Black", root.transform(), ui::fill(), Color(0, 0, 0, 1)));
}

} // namespace

void buildLaunchScene(Scene& scene)
{
    Scene::Batch batch(scene);
    RenderSettings& settings = scene.system<RenderSettings>();
    settings.ambientLight = Color(0.03f, 0.03f, 0.035f, 1.0f);
    settings.fog = true;
    settings.fogDensity = 0.09f;

    OpeningShot shot;
    buildCorridor(scene, shot);
    buildTitle(scene, shot);

    auto clip = std::make_shared<VideoClip>();
    clip->name = "Opening";
    clip->length = kClipSeconds;
    // Captures the shot by value, so both building functions must have filled it before this line;
    // later changes to the local would not reach the clip.
    clip->renderFrame = [shot](VideoPlayer&, double t) { pose(shot, t); };
    // Poses the first moment at once, so the scene is already black before the player draws its
    // first frame.
    pose(shot, 0.0);

    GameObject& opening = scene.createObject("Opening");
    VideoPlayer& player = opening.addComponent<VideoPlayer>();
    // The player is given no clip here; player and clip both go to OpenSceneManager.
    opening.addComponent<OpenSceneManager>([&](OpenSceneManager& o) {
        o.videoplayer = Ref<VideoPlayer>(player);
        o.clip = clip;
    });
}

} // namespace hf
