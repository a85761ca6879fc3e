/*
 * Describes each prop as a list of visual parts plus one size and mass, and turns that into a
 * template. When a template is built, its root gets the solid shape and the Rigidbody, while the
 * parts become children without physics of their own in this code. The parts hold shared pointers
 * to the meshes and materials, so the templates outlive the caller's looks.
 */
#include "content/maze/MazeProps.h"

#include "content/kit/Pieces.h"
#include "content/maze/MazeLooks.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace hf
{

namespace
{

// One visual child of a prop. Its position is the mesh's centre measured from the prop's origin on
// the floor, so a 0.9 high barrel has its staves at 0.45.
struct Part
{
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 at;
    std::shared_ptr<Material> material;
    kit::Shadows shadows = kit::CastShadows;
};

// A body standing on its origin, its looks on children.
TemplateRef prop(const char* name, Vec3 size, float mass, std::vector<Part> parts)
{
    // Captures by value, since the template's function can run long after these parameters are
    // gone. The name is a bare pointer and must be a string literal or live as long.
    return makeTemplate(name, [=](GameObject& root) {
        // Raised by half its height so that the underside lies at y = 0: a crate 0.8 high is
        // centred at 0.4.
        kit::solid(root, size, {0.0f, size.y * 0.5f, 0.0f});
        root.addComponent<Rigidbody>([&](Rigidbody& r) {
            r.mass = mass; // kg: light enough for the player to shove
            r.drag = 0.5f;
            r.angularDrag = 0.5f;
        });
        for (const Part& p : parts)
            kit::part(root.transform(), p.name, p.mesh, p.at, Vec3::one(), p.material, {}, p.shadows);
    });
}

} // namespace

std::vector<TemplateRef> makeMazePropTemplates(std::shared_ptr<const MazeLooks> looks)
{
    const MazeLooks& l = *looks;
    // For thin trim and legs, whose shadows would add little to those of the main parts.
    const kit::Shadows flat = kit::NoShadows;
    return {
        prop("Crate", {0.8f, 0.8f, 0.8f}, 8.0f,
             {{"Shell", l.crateShell, {0, 0.4f, 0}, l.crate},
              {"Band", l.crateBand, {0, 0.08f, 0}, l.metal, flat},
              {"Band", l.crateBand, {0, 0.72f, 0}, l.metal, flat}}),
        prop("Barrel", {0.6f, 0.9f, 0.6f}, 12.0f,
             {{"Staves", l.barrelStaves, {0, 0.45f, 0}, l.barrel},
              {"Hoop", l.barrelHoop, {0, 0.15f, 0}, l.metal, flat},
              {"Hoop", l.barrelHoop, {0, 0.75f, 0}, l.metal, flat}}),
        prop("Chair", {0.5f, 0.9f, 0.5f}, 4.0f,
             {{"Seat", l.chairSeat, {0, 0.45f, 0}, l.desk},
              {"Back", l.chairBack, {0, 0.7f, -0.22f}, l.desk},
              {"Leg", l.chairLeg, {-0.22f, 0.22f, -0.22f}, l.metal, flat},
              {"Leg", l.chairLeg, {0.22f, 0.22f, -0.22f}, l.metal, flat},
              {"Leg", l.chairLeg, {-0.22f, 0.22f, 0.22f}, l.metal, flat},
              {"Leg", l.chairLeg, {0.22f, 0.22f, 0.22f}, l.metal, flat}}),
        prop("Box", {0.5f, 0.4f, 0.45f}, 3.0f,
             {{"Shell", l.boxShell, {0, 0.2f, 0}, l.cardboard}, {"Tape", l.boxTape, {0, 0.2f, 0}, l.tape, flat}}),
    };
}

} // namespace hf
