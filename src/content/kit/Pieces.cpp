/*
 * Small builders that each create an object or add one component to it, then return the result for
 * further setup. The component builders pass addComponent an initialiser that copies the arguments
 * or the spec into the new component. The larger pieces are made from the smaller ones: block
 * joins child, mesh and solid, and part creates a posed object and hands it to mesh. The three
 * collider builders share one private helper and differ in the centre and the trigger flag.
 */
#include "content/kit/Pieces.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace hf::kit
{

GameObject& object(Scene& scene, const std::string& name, Transform* parent, Vec3 position)
{
    GameObject& o = scene.createObject(name, parent);
    // Set after parenting and in world space, so the object lands on this point wherever its
    // parent stands.
    o.transform().setPosition(position);
    return o;
}

GameObject& child(Transform& parent, const std::string& name, Vec3 localPosition)
{
    GameObject& o = parent.gameObject().scene().createObject(name, &parent);
    o.transform().setLocalPosition(localPosition);
    return o;
}

MeshRenderer& mesh(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Shadows shadows)
{
    // The lambda holds the parameters by reference and moves out of them, so it relies on being
    // run once, before addComponent returns.
    return o.addComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.setSharedMaterial(std::move(material));
        r.castShadows = shadows;
    });
}

// The mesh parameter is called m because one named mesh would hide the mesh() function called
// below.
GameObject& part(Transform& parent, const std::string& name, std::shared_ptr<Mesh> m, Vec3 localPosition, Vec3 scale,
                 std::shared_ptr<Material> material, Vec3 localEuler, Shadows shadows)
{
    GameObject& o = parent.gameObject().scene().createObject(name, &parent);
    o.transform().setLocalPositionAndRotation(localPosition, Quat::euler(localEuler));
    o.transform().setLocalScale(scale);
    mesh(o, std::move(m), std::move(material), shadows);
    return o;
}

namespace
{
BoxCollider& box(GameObject& o, Vec3 size, Vec3 centre, bool isTrigger)
{
    return o.addComponent<BoxCollider>([&](BoxCollider& b) {
        b.size = size;
        b.center = centre;
        b.isTrigger = isTrigger;
    });
}
} // namespace

BoxCollider& solid(GameObject& o, Vec3 size, Vec3 centre) { return box(o, size, centre, false); }

GameObject& block(Transform& parent, const std::string& name, Vec3 localCentre, Vec3 size,
                  std::shared_ptr<Material> material, bool collide)
{
    GameObject& o = child(parent, name, localCentre);
    // The size goes into the mesh itself and the object's scale is left alone, so the same size
    // given to solid() matches what is drawn. Scaling the object as well would enlarge both.
    mesh(o, Meshes::box(size), std::move(material));
    if (collide)
        solid(o, size);
    return o;
}

// Raising the centre by half the height puts the base on the origin: a box 2 high is centred at 1
// and spans 0 to 2.
BoxCollider& trigger(GameObject& o, Vec3 size) { return box(o, size, {0.0f, size.y * 0.5f, 0.0f}, true); }

BoxCollider& triggerAt(GameObject& o, Vec3 size, Vec3 centre) { return box(o, size, centre, true); }

Light& light(GameObject& o, const LightSpec& spec)
{
    return o.addComponent<Light>([&](Light& l) {
        l.type = spec.type;
        l.color = spec.color;
        l.intensity = spec.intensity;
        l.range = spec.range;
        l.spotAngle = spec.spotAngle;
        l.innerSpotAngle = spec.innerSpotAngle;
        l.shadows = spec.shadows;
    });
}

AudioSource& sound(GameObject& o, SoundSpec spec)
{
    return o.addComponent<AudioSource>([&](AudioSource& a) {
        // Must come before the clip is moved away on the next line, since it tests spec.clip.
        // Without a clip the flag stays off, even if the spec asks for it.
        a.playOnAwake = spec.playOnAwake && spec.clip;
        a.setClip(std::move(spec.clip));
        a.setLoop(spec.loop);
        a.setVolume(spec.volume);
        if (!spec.group.empty())
            a.setOutputGroup(spec.group);
        if (spec.spatialBlend != 0.0f)
            a.setSpatialBlend(spec.spatialBlend);
    });
}

} // namespace hf::kit
