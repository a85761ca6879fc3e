/*
 * Holds the table of scenes and the lookups over it, and builds the demo scene. Rows go from
 * sceneList() into a SceneManager through registerScenes(); resolveScene() then searches what that
 * manager has registered, not the table. formatSceneList() works on any list handed to it, so it
 * needs no manager.
 */
#include "app/SceneList.h"

#include "content/kit/Pieces.h"
#include "content/sandbox/SandboxScene.h"
#include "content/Scenes.h"
#include "frontend/BuildIndex.h"

#include "app/DemoSpawner.h"
#include "app/Spinner.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace hf
{

using kit::mesh;

void buildDemoScene(Scene& scene)
{
    Scene::Batch batch(scene);
    auto stone = Material::create("Stone", Color(0.25f, 0.24f, 0.22f));
    auto metal = Material::create("Metal", Color(0.55f, 0.57f, 0.6f));
    auto wood = Material::create("Wood", Color(0.45f, 0.3f, 0.16f));
    auto glow = Material::create("Glow", Color(0.2f, 0.02f, 0.02f));
    glow->setColor("_EmissionColor", Color(1.5f, 0.1f, 0.05f));

    GameObject& view = scene.createObject("Camera");
    view.transform().setPosition({0, 5, -9});
    view.transform().lookAt({0, 0.5f, 0});
    view.addComponent<Camera>();

    GameObject& lamp = scene.createObject("Lamp");
    lamp.transform().setPosition({1, 4, -2});
    kit::light(lamp, {.color = Color(1.0f, 0.85f, 0.65f), .intensity = 2.5f, .range = 16.0f});

    GameObject& floor = scene.createObject("Floor");
    mesh(floor, Meshes::plane(12, 12), stone);

    GameObject& spinner = scene.createObject("Spinner");
    spinner.transform().setPosition({0, 1, 0});
    spinner.addComponent<Spinner>([](Spinner& s) { s.degreesPerSecond = {0, 90, 0}; });
    mesh(spinner, Meshes::box({0.6f, 0.6f, 0.6f}), metal);
    GameObject& arm = scene.createObject("Arm", &spinner.transform());
    // The position is local to the spinner, so the arm circles it at 1.5 units as the parent
    // turns.
    arm.transform().setLocalPosition({1.5f, 0, 0});
    mesh(arm, Meshes::sphere(0.25f), metal);

    GameObject& beacon = scene.createObject("Beacon");
    beacon.setTag("Beacon");
    beacon.transform().setPosition({0, 3, 0});
    mesh(beacon, Meshes::sphere(0.2f), glow);

    GameObject& spawner = scene.createObject("Spawner");
    spawner.setLayer(2);
    // Both meshes are made once, outside the template, so the crates built from it share them.
    auto crateMesh = Meshes::box({0.5f, 0.5f, 0.5f});
    auto lidMesh = Meshes::box({0.55f, 0.08f, 0.55f});
    spawner.addComponent<DemoSpawner>([&](DemoSpawner& s) {
        s.beacon = Ref<GameObject>(beacon);
        // Captures by value, because the template's builder can run long after this function's
        // locals are gone.
        s.crate = makeTemplate("Crate", [=](GameObject& root) {
            root.setTag("Crate");
            mesh(root, crateMesh, wood);
            GameObject& lid = root.scene().createObject("Lid", &root.transform());
            // Half the crate's height plus half the lid's: 0.25 + 0.04 = 0.29, so the lid rests
            // exactly on top.
            lid.transform().setLocalPosition({0, 0.29f, 0});
            mesh(lid, lidMesh, metal);
        });
    });
}

// The one scene table: a row per scene, its builder in content (content/Scenes.h).
std::vector<SceneInfo> sceneList()
{
    // The vector is built anew on each call, so a caller may change or move its rows freely.
    return {
        {"Launch", BuildIndex::Launch, buildLaunchScene},
        {"Loading", BuildIndex::Loading, buildLoadingScene},
        {"Menu", BuildIndex::Menu, buildMenuScene},
        {"Tutorial", BuildIndex::Tutorial, buildTutorialLevel},
        {"Sewer", BuildIndex::Sewer, buildSewerLevel},
        {"Basement", BuildIndex::Basement, buildBasementLevel},
        {"Maze", BuildIndex::Maze, buildMazeLevel},
        {"Sandbox", BuildIndex::Sandbox, buildSandboxScene},
        {"demo", -1, buildDemoScene},
    };
}

void registerScenes(SceneManager& scenes)
{
    // The non-const reference lets each row be moved out of the temporary list, which lives until
    // the loop ends.
    for (SceneInfo& info : sceneList())
        scenes.registerScene(std::move(info));
}

// Tries the text as a build index first and as a name last. "3" finds index 3, while "3x" is
// parsed only in part and so counts as a name.
const SceneInfo* resolveScene(const SceneManager& scenes, std::string_view nameOrIndex)
{
    int index = 0;
    // from_chars takes a pointer range, so the view needs no terminating zero. A number too large
    // for int sets ec and is then tried as a name.
    auto [end, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    if (!nameOrIndex.empty() && ec == std::errc{} && end == nameOrIndex.data() + nameOrIndex.size())
    {
        if (const SceneInfo* byIndex = scenes.findScene(index))
            return byIndex;
        // The list shows by-name scenes as -1: that names one while it is
        // the only one.
        if (index == -1)
        {
            std::vector<const SceneInfo*> byName;
            for (const SceneInfo& s : scenes.registered())
                if (s.buildIndex < 0)
                    byName.push_back(&s);
            // With two or more by-name scenes -1 would be ambiguous, so it falls through to the
            // name lookup.
            if (byName.size() == 1)
                return byName.front();
        }
    }
    // Also reached by a number that matches no index, so a scene whose name is made of digits can
    // still be found.
    return scenes.findScene(nameOrIndex);
}

std::string formatSceneList(const std::vector<SceneInfo>& scenes)
{
    // Sorts pointers into the caller's list, which leaves the list itself unchanged and copies no
    // builders.
    std::vector<const SceneInfo*> ordered;
    for (const SceneInfo& s : scenes)
        ordered.push_back(&s);
    // By-name scenes (-1) after every build index, each group in its order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const SceneInfo* a, const SceneInfo* b) {
        // As unsigned, -1 becomes the largest value, so it sorts after 0, 1, 2 and so on without a
        // special case.
        const unsigned ka = unsigned(a->buildIndex);
        const unsigned kb = unsigned(b->buildIndex);
        return ka < kb;
    });
    std::string out;
    for (const SceneInfo* s : ordered)
        out += std::to_string(s->buildIndex) + " " + s->name + "\n";
    return out;
}

} // namespace hf
