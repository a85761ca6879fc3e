/*
 * Assembles a figure from boxes, spheres and capsules under one root, and swings its limbs for a
 * walk. Joints are pivot objects without a mesh, while the stretched shapes are leaf objects below
 * them, so turning a pivot carries its limb along undistorted. Posing finds the pivots by path
 * from the root, so names given while building must match those paths.
 */
#include "platform/render/Humanoid.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace hf
{

namespace
{

GameObject& pivot(Scene& scene, const char* name, Transform& parent, Vec3 localPos)
{
    GameObject& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(localPos);
    return o;
}

void part(Scene& scene, const char* name, Transform& parent, std::shared_ptr<Mesh> mesh, Vec3 localPos, Vec3 scale,
          const std::shared_ptr<Material>& material)
{
    GameObject& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(localPos);
    o.transform().setLocalScale(scale);
    o.addComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.setSharedMaterial(material);
    });
}

} // namespace

GameObject& buildHumanoid(Scene& scene, const char* name, const HumanoidLook& look, Transform* parent)
{
    auto body = look.body ? look.body : Material::create("Clothes", Color(0.25f, 0.25f, 0.28f));
    auto skin = look.skin ? look.skin : Material::create("Skin", Color(0.75f, 0.6f, 0.5f));
    // Positions below are for a 1.8 m figure and shrink or grow through Body: height 0.9 gives k =
    // 0.5, which puts the shoulders at 0.74 instead of 1.48.
    float k = look.height / 1.8f, w = look.bulk;
    Scene::Batch batch(scene);
    GameObject& root = scene.createObject(name, parent);
    Transform& bodyT = pivot(scene, "Body", root.transform(), {0, 0, 0}).transform();
    bodyT.setLocalScale({k, k, k});
    auto box = Meshes::unitBox();
    auto limb = Meshes::capsule(0.5f, 2.0f, 12, 4);
    auto head = Meshes::sphere(0.5f, 16, 12);

    part(scene, "Torso", bodyT, box, {0, 1.22f, 0}, {0.42f * w, 0.6f, 0.24f * w}, body);
    part(scene, "Pelvis", bodyT, box, {0, 0.88f, 0}, {0.38f * w, 0.16f, 0.22f * w}, body);
    Transform& neck = pivot(scene, "Head", bodyT, {0, 1.55f, 0}).transform();
    part(scene, "Skull", neck, head, {0, 0.12f, 0}, {0.22f, 0.26f, 0.24f}, skin);
    for (int side : {-1, 1})
    {
        const char* armName = side < 0 ? "LeftArm" : "RightArm";
        const char* legName = side < 0 ? "LeftLeg" : "RightLeg";
        Transform& shoulder = pivot(scene, armName, bodyT, {0.27f * w * float(side), 1.48f, 0}).transform();
        part(scene, "Sleeve", shoulder, limb, {0, -0.3f, 0}, {0.11f * w, 0.3f, 0.11f * w}, body);
        part(scene, "Hand", shoulder, head, {0, -0.66f, 0}, {0.09f, 0.11f, 0.09f}, skin);
        Transform& hip = pivot(scene, legName, bodyT, {0.11f * w * float(side), 0.84f, 0}).transform();
        part(scene, "Thigh", hip, limb, {0, -0.41f, 0}, {0.13f * w, 0.42f, 0.13f * w}, body);
        // The sole meets the root's origin: hip 0.84, minus 0.8 to the box centre, minus half its
        // 0.08 height, is 0.
        part(scene, "Foot", hip, box, {0, -0.8f, 0.05f}, {0.12f * w, 0.08f, 0.26f}, body);
    }
    return root;
}

void poseHumanoidWalk(GameObject& humanoid, float phase, float amount)
{
    // Phase 0.25 at amount 1 gives the full 35 degrees; whole and half phases give zero.
    float swing = std::sin(phase * 2.0f * Mathf::Pi) * 35.0f * Mathf::clamp01(amount);
    Transform& t = humanoid.transform();
    struct Limb
    {
        const char* path;
        float sign;
    };
    // Each arm shares its sign with the opposite leg, so they swing together. A pivot that is not
    // found is skipped.
    for (Limb l :
         {Limb{"Body/LeftArm", 1}, Limb{"Body/RightArm", -1}, Limb{"Body/LeftLeg", -1}, Limb{"Body/RightLeg", 1}})
        if (Transform* limb = t.find(l.path))
            limb->setLocalRotation(Quat::euler(swing * l.sign, 0, 0));
}

} // namespace hf
