#pragma once
// The building pieces every scene, room template and object template is made
// of: an empty object, a mesh, a solid or trigger box, a light, a sound
// source. Each adds one thing to an object and returns it, so a builder reads
// as a list of what the object is made of:
//
//   GameObject& lamp = kit::object(scene, "Lamp", &room, {0, 2.9f, 0});
//   kit::mesh(lamp, Meshes::box({0.5f, 0.06f, 0.2f}), materials.lamp, kit::NoShadows);
//   kit::light(lamp, {.color = Color(1, 0.8f, 0.5f), .intensity = 1.6f, .range = 7.5f});
//
// object() takes a world position; every other piece is placed locally
// under its parent.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/render/Light.h"

#include <memory>
#include <string>

namespace hf
{

class AudioSource;
class BoxCollider;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Scene;
class Transform;

namespace kit
{

enum Shadows : bool
{
    NoShadows = false,
    CastShadows = true,
};

// A new object under `parent` (none: the scene's root) at a world position.
GameObject& object(Scene& scene, const std::string& name, Transform* parent = nullptr, Vec3 position = {});
// At a local position under `parent`.
GameObject& child(Transform& parent, const std::string& name, Vec3 localPosition = {});

MeshRenderer& mesh(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                   Shadows shadows = CastShadows);

// A part of a figure: a mesh on its own child, posed and scaled locally.
GameObject& part(Transform& parent, const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 localPosition, Vec3 scale,
                 std::shared_ptr<Material> material, Vec3 localEuler = {}, Shadows shadows = CastShadows);

// A box the player and the enemy collide with, centred on `centre` (local).
BoxCollider& solid(GameObject& o, Vec3 size, Vec3 centre = {});
// A box mesh with its collider (or without, `collide` false) centred on a
// local position under `parent`.
GameObject& block(Transform& parent, const std::string& name, Vec3 localCentre, Vec3 size,
                  std::shared_ptr<Material> material, bool collide = true);
// A trigger box standing on the object's origin (its base at y = 0).
BoxCollider& trigger(GameObject& o, Vec3 size);
// A trigger box centred on `centre` (local).
BoxCollider& triggerAt(GameObject& o, Vec3 size, Vec3 centre);

struct LightSpec
{
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 45.0f;
    float innerSpotAngle = 30.0f;
    bool shadows = false;
};
Light& light(GameObject& o, const LightSpec& spec);

struct SoundSpec
{
    AudioClipRef clip; // none: a source for one-shots
    bool loop = false;
    bool playOnAwake = false; // only with a clip
    float volume = 1.0f;
    std::string group;         // mixer group ("Music", "SFX"); empty: the master
    float spatialBlend = 0.0f; // 0 flat, 1 placed in the world
};
AudioSource& sound(GameObject& o, SoundSpec spec);

} // namespace kit

} // namespace hf
