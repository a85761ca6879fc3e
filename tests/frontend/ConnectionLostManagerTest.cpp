// The connection guard as a scene holds it: the panel, the warning once per
// loss, try again, with the device's reachability overridden.
#include "frontend/ConnectionLostManager.h"
#include "content/ads/ConnectionLostPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace hf
{
namespace
{

// Joins the service base to DeviceServices, so that the runtime can hold the device while the
// tests steer it through the pointer.
struct TestDevice : RuntimeService, DeviceServices
{};

struct ConnectionLostManagerTest : ::testing::Test
{
    Runtime rt;
    TestDevice* device = nullptr;
    ConnectionLostManager* guard = nullptr;

    ConnectionLostManagerTest()
    {
        device = &rt.addService<TestDevice>();
        // Set before the scene is loaded, so that the guard meets a working network in its first
        // frames and the warning count starts from 0.
        online(true);
        rt.scenes().registerScene({"menu", 2, [this](Scene& s) { guard = &addConnectionLostGuard(s); }});
        rt.scenes().loadSceneNow("menu");
        frames(2);
    }
    void online(bool on)
    {
        device->setReachabilityOverride(on ? NetworkReachability::ReachableThroughMobileDataNetwork
                                           : NetworkReachability::NotReachable);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(1.0 / 60.0);
    }
    void press(const char* name)
    {
        GameObject* button = rt.scenes().activeScene()->find(name);
        // The button must be active with its parents, so pressing also proves that the panel is
        // up. On failure ASSERT_TRUE leaves press but not the calling test, which runs on.
        ASSERT_TRUE(button && button->activeInHierarchy()) << name;
        button->getComponent<Button>()->press();
    }
};

TEST_F(ConnectionLostManagerTest, OneFrameWithoutNetworkKeepsThePanelUpUntilTryAgain)
{
    EXPECT_FALSE(guard->panelShown());
    online(false);
    frames(1);
    online(true);
    // Thirty frames of 1/60 s give the panel half a second with the network back in which it could
    // wrongly close.
    frames(30);
    EXPECT_TRUE(guard->panelShown()) << "the network's return alone does not close it";
    EXPECT_EQ(guard->warningsPlayed(), 1);
    press("TryAgainButton");
    EXPECT_FALSE(guard->panelShown());
    EXPECT_EQ(guard->warningsPlayed(), 1) << "closing makes no sound";
}

TEST_F(ConnectionLostManagerTest, TryAgainWithoutNetworkWarnsAgainAndKeepsThePanel)
{
    online(false);
    frames(1);
    press("TryAgainButton");
    press("TryAgainButton");
    EXPECT_TRUE(guard->panelShown());
    // One warning for the loss and one for each of the two presses.
    EXPECT_EQ(guard->warningsPlayed(), 3);
}

TEST_F(ConnectionLostManagerTest, ALossWhileThePanelIsUpWarnsNoMoreAndANewLossWarnsOnce)
{
    online(false);
    frames(1);
    online(true);
    frames(1);
    // No press has closed the panel yet, so this second loss belongs to the same showing and the
    // count stays at 1.
    online(false); // lost again behind the panel
    frames(20);
    EXPECT_EQ(guard->warningsPlayed(), 1);

    online(true);
    // The panel closes because the network is back at the moment of the press. The next loss then
    // counts as new, and its five frames offline add one warning, not five.
    press("TryAgainButton");
    online(false);
    frames(5);
    EXPECT_TRUE(guard->panelShown());
    EXPECT_EQ(guard->warningsPlayed(), 2);
}

TEST_F(ConnectionLostManagerTest, QuitEndsTheApplication)
{
    online(false);
    frames(1);
    press("QuitButton");
    EXPECT_TRUE(device->quitRequested());
    // The request has to reach the runtime as well as the device service.
    EXPECT_TRUE(rt.quitRequested());
}

} // namespace
} // namespace hf
