/*
 * Turns every item of the database into a template that builds its pickup object on demand.
 * pickupTemplate does the costly work once, up front: it sets the model on the ground and makes
 * its meshes, materials and sounds, which the builder it returns then shares among all copies.
 * makePickupTemplates files the same template under the item's name and, where there is one, its
 * pickup name; the two lookup methods read those maps. The database must be installed before that
 * call, since the maps are filled only there.
 */
#include "content/sandbox/pickups/PickupTemplates.h"

#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/sandbox/SandboxSounds.h"
#include "content/sandbox/pickups/ItemModelParts.h"
#include "framework/items/EquipmentPickup.h"
#include "framework/items/ItemDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cctype>
#include <memory>
#include <vector>

namespace hf::sandbox
{

namespace
{

// Sizes hold diameters while the mesh makers take radii, hence the halving. Turns are not applied
// here but on the part's transform.
std::shared_ptr<Mesh> mesh(const Part& p)
{
    switch (p.shape)
    {
    case Shape::Cylinder: return Meshes::cylinder(p.size.x / 2, p.size.y, 16);
    case Shape::Sphere: return Meshes::sphere(p.size.x / 2, 16, 10);
    case Shape::Box: break;
    }
    return Meshes::box(p.size);
}

// Everything but ammunition counts, medical items and tools included.
bool heldInHands(const Travane::ItemInfo& item) { return item.Category() != "Ammunition"; }

// Three lists that run in step: index i is the same part in each. The builder holds them through a
// shared pointer, so they live as long as the template does.
struct ModelParts
{
    std::vector<Part> parts;
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
};

TemplateRef pickupTemplate(Runtime& runtime, const Travane::ItemInfo& item)
{
    auto m = std::make_shared<ModelParts>();
    m->parts = itemModelParts(item);
    // Resting on the ground: the lowest part touches y = 0.
    Vec3 centre, size;
    // For the Assault Rifle the bounds run from y = -0.13 to 0.1: centre -0.015, height 0.23. The
    // shift is -0.015 - 0.115 = -0.13, so each part rises by 0.13.
    partBounds(m->parts, centre, size);
    for (Part& p : m->parts)
        p.at.y -= centre.y - size.y / 2;
    for (size_t i = 0; i < m->parts.size(); ++i)
    {
        m->meshes.push_back(mesh(m->parts[i]));
        m->materials.push_back(kit::material(pickupObjectName(item.Name()) + std::to_string(i), m->parts[i].colour));
    }
    const std::string name = item.Name();
    const bool equipment = heldInHands(item);
    Travane::SoundPlayer gaze = frameworkSound(runtime, "gaze");
    Travane::SoundPlayer take = frameworkSound(runtime, "switch_click");
    // The builder outlives this call, so it captures copies and the shared parts, never the item
    // reference.
    return hf::makeTemplate(pickupObjectName(name), [m, name, equipment, gaze, take](GameObject& root) {
        for (size_t i = 0; i < m->parts.size(); ++i)
        {
            const Part& p = m->parts[i];
            GameObject& part = kit::child(root.transform(), "Part" + std::to_string(i + 1), p.at);
            part.transform().setLocalRotation(Quat::euler(p.euler));
            kit::mesh(part, m->meshes[i], m->materials[i], kit::CastShadows);
        }
        Vec3 centre, size;
        // Measured again because the parts have moved since the first call; the old centre would
        // leave the solid box off the model.
        partBounds(m->parts, centre, size);
        kit::solid(root, size, centre);
        root.addComponent<Rigidbody>([](Rigidbody& r) {
            r.mass = 1.0f;
            r.isKinematic = true;
        });
        // Both kinds of pickup go through this, as an EquipmentPickup is also an ItemPickup. It
        // refers to the builder's own values, so it must not be kept for later.
        const auto setUp = [&](Travane::ItemPickup& p) {
            p.m_Item = name;
            p.m_InteractionText = "Pick up {0}";
            p.m_InteractionAudio.RaycastStartAudio = gaze;
            p.m_InteractionAudio.InteractionEndAudio = take;
        };
        if (equipment)
            root.addComponent<Travane::EquipmentPickup>([&](Travane::EquipmentPickup& p) {
                setUp(p);
                p.m_TargetContainers = Travane::ItemContainerFlags::Holster | Travane::ItemContainerFlags::Storage;
            });
        else
            root.addComponent<Travane::ItemPickup>([&](Travane::ItemPickup& p) {
                setUp(p);
                p.m_ItemCount = 30;
            });
    });
}

} // namespace

std::string pickupObjectName(const std::string& itemName)
{
    // Spaces and punctuation are dropped, so names that differ only in those end up the same. The
    // cast is needed because isalnum is undefined for negative char values.
    std::string out;
    for (char c : itemName)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
    return out + "Pickup";
}

// An unknown name gives a null reference, so check the result before instantiating from it.
TemplateRef PickupTemplates::forItem(const std::string& itemName) const
{
    const auto found = byItem.find(itemName);
    return found != byItem.end() ? found->second : nullptr;
}

TemplateRef PickupTemplates::forPickup(const std::string& pickupName) const
{
    const auto found = byPickup.find(pickupName);
    return found != byPickup.end() ? found->second : nullptr;
}

PickupTemplates makePickupTemplates(Runtime& runtime)
{
    PickupTemplates out;
    const Travane::ItemDatabase* database = Travane::ItemDatabase::Instance();
    if (!database)
        return out;
    for (const Travane::ItemInfo* item : database->Items())
    {
        TemplateRef t = pickupTemplate(runtime, *item);
        // A later item with the same name replaces the earlier one in the map.
        out.byItem[item->Name()] = t;
        if (item->HasPickup())
            out.byPickup[item->Pickup()] = t;
    }
    return out;
}

} // namespace hf::sandbox
