/*
 * Follows a surface from its text description to a played effect: text is parsed into definitions,
 * the manager builds surfaces and effect pools from them, a hit is resolved to a surface, and a
 * spawn takes an effect from that surface's pool. The parser tests need no scene. The others share
 * a fixture that builds two surfaces from inline text, so they do not depend on the shipped
 * assets. A surface's id is its position in the list passed to Build, so that order matters
 * wherever a test looks one up by number.
 */
#include "framework/world/PoolingManager.h"
#include "framework/world/SurfaceEffect.h"
#include "framework/world/SurfaceIdentity.h"
#include "framework/world/SurfaceManager.h"
#include "framework/world/SurfaceText.h"

#include "../SceneFixture.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

namespace
{

using Travane::SurfaceEffects;
using Travane::SurfaceManager;

TEST(SurfaceText, MistakesAreReportedWithFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"surface Metal\nClang body=ring", "m.txt:2: unknown line 'Clang'"},
        {"surface Metal\nSoftFootstep body=velvet", "m.txt:2: bad value 'velvet' for body"},
        {"surface Metal\n\nBulletHit tone=loud", "m.txt:3: bad value 'loud' for tone"},
        {"surface Metal\nStab colour=1,0", "m.txt:2: bad value '1,0' for colour"},
        {"surface Metal\nSlash decay", "m.txt:2: expected key=value, got 'decay'"},
        {"surface Metal\nSlash pitch=2", "m.txt:2: unknown key 'pitch'"},
        {"surface Metal\nHit tone=2", "m.txt:2: unknown line 'Hit'"},
        {"surface Metal\nStab\nStab", "m.txt:3: Stab given twice"},
        {"# only a comment\ntextures Metal", "m.txt:2: no surface name"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> errors;
        EXPECT_FALSE(Travane::ParseSurfaceText(c.text, "m.txt", errors)) << c.text;
        // Exactly one error: a mistake must not set off follow-up messages. It is an assertion
        // because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0], c.error);
    }
}

TEST(SurfaceText, TheShippedSurfacesLoadWithEveryKindDefined)
{
    std::vector<std::string> errors;
    const auto surfaces = Travane::LoadSurfaceFolder(std::string(HF_TEST_ASSET_DIR) + "/Surfaces/", errors);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> names;
    for (const auto& s : surfaces)
    {
        names.push_back(s.name);
        for (const auto& effect : s.effects)
            EXPECT_TRUE(effect.defined) << s.name;
    }
    // Compares the order as well as the names, so the loader has to return them alphabetically.
    // Adding a shipped surface means extending this list.
    EXPECT_EQ(names, (std::vector<std::string>{"Concrete", "Dirt", "Glass", "Grass", "Metal", "Water", "Wood"}));
}

// Two surfaces, Metal (texture "Steel") and Wood (texture "Oak"), Wood the default.
struct Surfaces : ::testing::Test
{
    fwtest::SceneFixture f;
    hf::LogCapture log;
    SurfaceManager* manager = nullptr;
    Travane::PoolingManager* pools = nullptr;

    Surfaces()
    {
        f.rt.addService<hf::AudioService>(f.rt);
        hf::GameObject& o = f.object("Managers");
        pools = &o.addComponent<Travane::PoolingManager>();
        manager = &o.addComponent<SurfaceManager>([](SurfaceManager& m) {
            m.m_DefaultSurface = "Wood";
            // A folder that does not exist, so the two surfaces passed to Build are the only ones.
            m.m_ResourceDirectory = "/nonexistent/";
        });
        std::vector<std::string> errors;
        // Only two kinds are described for Metal; the manager still makes a pool for each of the
        // others.
        auto metal = Travane::ParseSurfaceText("surface Metal\ntextures Steel\nSoftFootstep body=ring\n"
                                               "BulletHit body=ring particles=3",
                                               "metal.txt", errors);
        auto wood =
            Travane::ParseSurfaceText("surface Wood\ntextures Oak\nSoftFootstep body=knock", "wood.txt", errors);
        // Metal becomes id 0 and Wood id 1, so 2 is the first id without a surface.
        manager->Build({*metal, *wood});
    }

    // A hit filled in by hand, without a raycast. The point and triangle index keep their defaults
    // until a test sets them.
    hf::RaycastHit hitOn(hf::GameObject& o)
    {
        hf::RaycastHit hit;
        hit.collider = hf::Ref<hf::Collider>(o.getComponent<hf::Collider>());
        hit.normal = hf::Vec3::up();
        return hit;
    }

    hf::GameObject& textured(const std::string& textureName)
    {
        hf::GameObject& o = f.object("Textured" + textureName);
        o.addComponent<hf::BoxCollider>();
        auto material = hf::Material::create("M", hf::Color::white());
        // The image is empty because the lookup goes by the texture's name, not its pixels.
        material->setTexture("_BaseColorMap", std::make_shared<hf::Texture>(hf::Image{}, textureName));
        o.addComponent<hf::MeshRenderer>([&](hf::MeshRenderer& r) { r.sharedMaterials = {material}; });
        return o;
    }

    // "none" stands for a null result, which keeps "no surface at all" apart from falling back to
    // the default Wood.
    std::string surfaceOf(hf::GameObject& o)
    {
        const Travane::SurfaceInfo* s = manager->GetSurfaceInfo(hitOn(o));
        return s ? s->Name : "none";
    }
};

TEST_F(Surfaces, TheSurfaceOfAHitFollowsIdentityThenTextureThenDefault)
{
    // Every object also wears the Steel texture, so an identity that was passed over would show up
    // as "Metal". The return type is spelled out because a deduced one would drop the reference
    // and copy the object.
    auto identity = [&](const std::string& surface) -> hf::GameObject& {
        hf::GameObject& o = textured("Steel");
        o.addComponent<Travane::SurfaceIdentity>([&](Travane::SurfaceIdentity& s) { s.m_Surface = surface; });
        return o;
    };
    hf::GameObject& bare = f.object("Bare");
    bare.addComponent<hf::BoxCollider>();
    EXPECT_EQ(surfaceOf(identity("Wood")), "Wood");   // the identity wins over the texture
    EXPECT_EQ(surfaceOf(identity("Marble")), "none"); // an unknown name plays nothing, default or not
    EXPECT_EQ(surfaceOf(identity("")), "none");
    EXPECT_EQ(surfaceOf(textured("Steel")), "Metal");
    EXPECT_EQ(surfaceOf(textured("Granite")), "Wood"); // unregistered: the default
    EXPECT_EQ(surfaceOf(bare), "Wood");                // no renderer: the default
}

TEST_F(Surfaces, OnATerrainTheDominantLayerAtTheHitNamesTheSurface)
{
    // 6 m along x in three texels: all Steel; Oak over Steel; Granite.
    auto data = std::make_shared<hf::TerrainData>();
    data->size = {6, 2};
    data->setHeights(2, 2, {0, 0, 0, 0});
    for (const char* name : {"Steel", "Oak", "Granite"})
        data->layers.push_back({name, std::make_shared<hf::Texture>(hf::Image{}, name)});
    // Three texels with one weight per layer each, in the order the layers were added: the middle
    // texel is 0.4 Steel against 0.6 Oak, so Oak decides.
    ASSERT_TRUE(data->setAlphamaps(3, 1, {1, 0, 0, 0.4f, 0.6f, 0, 0, 0, 1}));
    hf::GameObject& ground = f.object("Ground");
    // Off the origin, so the hit point has to be made relative to the terrain: x = 13 is 3 m in,
    // which falls in the second of the 2 m texels.
    ground.transform().setPosition({10, 0, 10});
    ground.addComponent<hf::BoxCollider>();
    ground.addComponent<hf::Terrain>([&](hf::Terrain& t) { t.data = data; });
    const struct
    {
        float x;
        const char* surface;
    } cases[] = {{11, "Metal"}, {13, "Wood"}, {15, "Wood"}}; // Granite is unregistered: the default
    for (const auto& c : cases)
    {
        hf::RaycastHit hit = hitOn(ground);
        hit.point = {c.x, 0, 11};
        const Travane::SurfaceInfo* s = manager->GetSurfaceInfo(hit);
        EXPECT_EQ(s ? s->Name : "none", c.surface) << c.x;
    }
}

TEST_F(Surfaces, AMeshColliderHitWithoutAValidTriangleHasNoTexture)
{
    hf::GameObject& o = textured("Steel");
    auto mesh = std::make_shared<hf::TriangleMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->indices = {0, 1, 2};
    o.addComponent<hf::MeshCollider>([&](hf::MeshCollider& c) { c.setMesh(mesh); });
    hf::RaycastHit hit;
    // Asks for the mesh collider by its own type, as the object already carries a box collider and
    // a hit on that needs no triangle.
    hit.collider = hf::Ref<hf::Collider>(o.getComponent<hf::MeshCollider>());
    hit.triangleIndex = 0;
    EXPECT_EQ(manager->GetSurfaceInfo(hit)->Name, "Metal");
    // The mesh has a single triangle, so index 1 is past the end; the lookup gives up on the
    // texture and the default applies.
    hit.triangleIndex = 1;
    EXPECT_EQ(manager->GetSurfaceInfo(hit)->Name, "Wood");
}

TEST_F(Surfaces, EveryKindHasItsPoolAndAHitRequestPlaysNothing)
{
    Travane::SurfaceInfo* metal = manager->GetSurfaceWithId(0);
    ASSERT_NE(metal, nullptr);
    for (int k = 0; k < Travane::SurfaceEffectKinds; ++k)
    {
        const Travane::ObjectPool* pool = pools->FindPool(metal->m_PoolIds[size_t(k)]);
        ASSERT_NE(pool, nullptr);
        // Bullet hits get twice the copies of the other kinds, and all of them exist before
        // anything is played.
        EXPECT_EQ(pool->CurrentSize(), k == int(SurfaceEffects::BulletHit) ? 50 : 25);
    }
    EXPECT_EQ(manager->GetSurfaceWithId(2), nullptr);
    EXPECT_EQ(manager->GetSurfaceWithId(-1), nullptr);
    // Neither a Hit request nor an id without a surface counts as an error: both are dropped
    // without a log entry or a played effect.
    manager->SpawnEffect(0, SurfaceEffects::Hit, 1.0f, {}, hf::Quat::identity());
    manager->SpawnEffect(5, SurfaceEffects::SoftFootstep, 1.0f, {}, hf::Quat::identity());
    EXPECT_EQ(manager->EffectsPlayed(), 0);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(Surfaces, AnEffectPlaysAtTheHitWithItsParticlesAndThe51stBulletHitReusesAPlayingOne)
{
    hf::GameObject& wall = textured("Steel");
    hf::RaycastHit hit = hitOn(wall);
    hit.point = {2, 1, 0};
    manager->SpawnEffect(hit, SurfaceEffects::BulletHit, 1.0f);
    // Index 3 is the BulletHit kind; the count of one in use right after the spawn confirms it is
    // the pool drawn from.
    const Travane::ObjectPool* pool = pools->FindPool(manager->GetSurfaceWithId(0)->m_PoolIds[3]);
    ASSERT_EQ(pool->InUseCount(), 1);
    EXPECT_EQ(manager->RecentEffects(), std::vector<std::string>{"Metal_BulletHit"});
    // Fifty more spawns make 51 in all. The pool stops at 50, so the last one takes over a copy
    // that is still playing: 51 played, 50 in use.
    for (int i = 1; i < 51; ++i)
        manager->SpawnEffect(hit, SurfaceEffects::BulletHit, 1.0f);
    EXPECT_EQ(pool->CurrentSize(), 50);
    EXPECT_EQ(pool->InUseCount(), 50);
    EXPECT_EQ(manager->EffectsPlayed(), 51);
    std::vector<Travane::SurfaceEffect*> effects = f.scene().findObjectsOfType<Travane::SurfaceEffect>(false);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front()->transform().position(), hf::Vec3(2, 1, 0));
    // particles=3 in the text gives one entry here, not three.
    EXPECT_EQ(effects.front()->m_Particles.size(), 1u);
    EXPECT_EQ(effects.front()->m_Audio.ClipCount(), 3);
}

TEST_F(Surfaces, AnEffectThatWasNeverInitialisedSaysSo)
{
    // Added by hand rather than spawned by the manager, so nothing has set it up before Play.
    f.object("Loose").addComponent<Travane::SurfaceEffect>().Play(1.0f);
    EXPECT_TRUE(log.contains("Trying to play a surface effect, but it's not initialized!"));
}

} // namespace
