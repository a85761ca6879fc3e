/*
 * Checks three small level helpers that need no referee or HUD: a scrolling waterfall texture, an
 * object that removes itself after a delay, and a component that keeps the screen awake. Each one
 * is added to an empty scene and run for a counted number of 1/60 s frames.
 */
#include "level/DestroyWithDelay.h"
#include "level/PhoneSleepManager.h"
#include "level/WaterFall.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/DeviceServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hf::test
{
namespace
{

TEST(WaterFall, OffsetWrapsPastAThousandToJustBelowZero)
{
    struct Case
    {
        float offset, delta, expected;
    };
    // The wrap happens only past 1000: 999.5 + 0.5 stays at 1000, while 999.75 + 0.5 = 1000.25
    // comes back as -0.25. From there the offset climbs through zero again.
    for (const Case& c :
         {Case{0.0f, 0.5f, 0.5f}, Case{999.5f, 0.5f, 1000.0f}, Case{999.75f, 0.5f, -0.25f}, Case{-0.25f, 0.5f, 0.25f}})
        EXPECT_FLOAT_EQ(WaterFall::advance(c.offset, c.delta), c.expected) << c.offset << " + " << c.delta;
}

// An empty scene that tests fill after it has loaded, unlike LevelFixture, whose objects are made
// during the load.
struct PropsFixture
{
    Runtime rt;
    Scene* scene = nullptr;
    PropsFixture()
    {
        rt.scenes().registerScene({"props", -1, [this](Scene& s) { scene = &s; }});
        rt.scenes().loadSceneNow("props");
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(1.0 / 60.0);
    }
};

TEST(WaterFall, ScrollsTheSharedMaterialAndPutsItBack)
{
    PropsFixture f;
    // The test holds the material itself, so the offset can still be read after the waterfall is
    // gone.
    auto water = Material::create("Water");
    GameObject& fall = f.scene->createObject("Fall");
    fall.addComponent<MeshRenderer>([&](MeshRenderer& r) { r.setSharedMaterial(water); });
    fall.addComponent<WaterFall>([](WaterFall& w) { w.fallSpeed = 2.0f; });
    f.frames(31);
    // The first frame runs start; 30 frames of 1/60 s at 2 units per second.
    const Vec2 offset = water->getTextureOffset("_BaseColorMap");
    EXPECT_NEAR(offset.y, 1.0f, 0.05f);
    EXPECT_EQ(offset.x, 0.0f);
    f.scene->destroy(fall);
    // The offset must be back at zero once this frame has run. A shared material would otherwise
    // carry it over to its other users.
    f.frames(1);
    EXPECT_EQ(water->getTextureOffset("_BaseColorMap").y, 0.0f);
}

TEST(DestroyWithDelay, RemovesItsObjectAfterTheDelay)
{
    PropsFixture f;
    GameObject& burst = f.scene->createObject("Burst");
    burst.addComponent<DestroyWithDelay>([](DestroyWithDelay& d) { d.m_Delay = 0.5f; });
    // The handle only watches the object and tests false once it is gone. The delay of 0.5 s is 30
    // frames, so 25 frames must leave the object and 35 must not.
    Ref<GameObject> handle(burst);
    f.frames(25);
    EXPECT_TRUE(handle);
    f.frames(10);
    EXPECT_FALSE(handle);
}

// Joins the two bases so that the runtime can hold the device services as one of its own services.
struct Device : RuntimeService, DeviceServices
{};

TEST(PhoneSleepManager, KeepsTheScreenAwakeUntilQuit)
{
    PropsFixture f;
    Device& device = f.rt.addService<Device>();
    f.scene->createObject("Sleep").addComponent<PhoneSleepManager>();
    f.frames(1);
    EXPECT_EQ(device.sleepTimeout(), SleepTimeout::NeverSleep);
    // Only the shutdown is exercised here, and the device is read afterwards, while the Runtime
    // object itself still exists.
    f.rt.shutdown();
    EXPECT_EQ(device.sleepTimeout(), SleepTimeout::SystemSetting);
}

} // namespace
} // namespace hf::test
