/*
 * Builds each kind of room furniture from the meshes and materials in MazeLooks, as static
 * children of the room. placeFurniture picks the builder by kind. The rack, sink and partition
 * start from one solid body centred on its own height, while the table starts from an empty object
 * on the floor; smaller parts then hang from that root, in its coordinates.
 */
#include "content/maze/MazeFurniture.h"

#include "content/kit/Pieces.h"
#include "content/maze/MazeLooks.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace hf
{

namespace
{

// Furniture never moves: drawn merged with the room's other static pieces.
void fixed(GameObject& piece) { piece.getComponent<MeshRenderer>()->isStatic = true; }

// Adds a piece at unit scale and marks it static; kit::part must give the object a MeshRenderer,
// since that is where the flag is set.
GameObject& part(Transform& parent, const char* name, std::shared_ptr<Mesh> mesh, Vec3 at,
                 std::shared_ptr<Material> material, kit::Shadows shadows = kit::CastShadows)
{
    GameObject& o = kit::part(parent, name, std::move(mesh), at, Vec3::one(), std::move(material), {}, shadows);
    fixed(o);
    return o;
}

// `at` is the middle of the piece, not its foot, so callers raise it from the floor: the 2.2 m
// rack goes up by 1.1.
GameObject& body(Transform& room, const char* name, Vec3 at, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, Vec3 size)
{
    GameObject& o = kit::child(room, name, at);
    kit::mesh(o, std::move(mesh), std::move(material)).isStatic = true;
    kit::solid(o, size);
    return o;
}

void rack(Transform& room, Vec3 at, const MazeLooks& l)
{
    GameObject& o = body(room, "Shelf", at + Vec3{0, 1.1f, 0}, l.rackFrame, l.rack, {1.6f, 2.2f, 1.6f});
    // Heights count from the rack's middle at 1.1 m, so the boards lie 0.6, 1.3 and 2.0 m above
    // the floor.
    for (float y : {-0.5f, 0.2f, 0.9f})
        part(o.transform(), "Board", l.rackBoard, {0, y, 0}, l.metal, kit::NoShadows);
    part(o.transform(), "Stock", l.rackStock, {0.3f, 0.4f, 0.2f}, l.cardboard);
}

void table(Transform& room, Vec3 at, const MazeLooks& l)
{
    GameObject& o = kit::child(room, "Table", at);
    // This root stands on the floor, so the box is raised by half its height to cover 0 to 0.78 m.
    // It is one block for the whole table, which closes the space between the legs too.
    kit::solid(o, {1.6f, 0.78f, 1.0f}, {0, 0.39f, 0});
    part(o.transform(), "Top", l.deskTop, {0, 0.75f, 0}, l.desk);
    for (float x : {-0.74f, 0.74f})
        for (float z : {-0.44f, 0.44f})
            part(o.transform(), "Leg", l.deskLeg, {x, 0.36f, z}, l.metal, kit::NoShadows);
}

void sink(Transform& room, Vec3 at, const MazeLooks& l)
{
    GameObject& o = body(room, "Sink", at + Vec3{0, 0.425f, 0}, l.sinkCabinet, l.desk, {1.6f, 0.85f, 0.9f});
    // Measured from the cabinet's middle: 0.425 + 0.45 puts the basins at 0.875 m, just above the
    // 0.85 m top.
    for (float x : {-0.4f, 0.4f})
        part(o.transform(), "Basin", l.basin, {x, 0.45f, 0}, l.porcelain);
}

void partition(Transform& room, Vec3 at, const MazeLooks& l)
{
    // The 2 m box is centred at 1.05 m and so runs from 0.05 to 2.05 m, a little clear of the
    // floor. Its width fills a whole cell.
    body(room, "Partition", at + Vec3{0, 1.05f, 0}, l.partition, l.metal, {2.0f, 2.0f, 0.08f});
}

} // namespace

void placeFurniture(Transform& room, Furniture kind, Vec3 localAt, const MazeLooks& looks)
{
    // With no default case, compilers that check enum switches can point out a new kind that is
    // not handled here.
    switch (kind)
    {
    case Furniture::Shelf: rack(room, localAt, looks); break;
    case Furniture::Table: table(room, localAt, looks); break;
    case Furniture::Sink: sink(room, localAt, looks); break;
    case Furniture::Partition: partition(room, localAt, looks); break;
    case Furniture::None:
    case Furniture::PlayerStart: break;
    }
}

} // namespace hf
