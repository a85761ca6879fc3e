#include "frontend/LevelRumble.h"

#include "frontend/OptionManager.h"
#include "level/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::test
{
namespace
{

// Each coin picked gives one short pulse to the controllers, and only while
// the vibration setting is on.
TEST(LevelRumble, PulsesPerPickUpOnlyWithVibrationOn)
{
    for (bool vibrate : {true, false})
    {
        SCOPED_TRACE(vibrate);
        Runtime rt;
        Input& input = rt.addService<Input>(rt);
        std::vector<int> lengths;
        input.setRumbler([&](float, float, int ms) {
            lengths.push_back(ms);
            return true;
        });
        OptionManager::isVibrate = vibrate;
        GamePlayUI::collectedCoinNum = 0;
        LevelRumble* rumble = nullptr;
        rt.scenes().registerScene(
            {"level", -1, [&](Scene& s) { rumble = &s.createObject("R").addComponent<LevelRumble>(); }});
        rt.scenes().loadSceneNow("level");
        rt.frame(1.0 / 60.0);
        GamePlayUI::collectedCoinNum = 2; // two in one frame: one pulse
        rt.frame(1.0 / 60.0);
        rt.frame(1.0 / 60.0);
        GamePlayUI::collectedCoinNum = 0; // the next level's HUD starting again
        rt.frame(1.0 / 60.0);
        EXPECT_EQ(lengths, vibrate ? std::vector<int>{LevelRumble::kPickUp.milliseconds} : std::vector<int>{});
        EXPECT_EQ(rumble->pulses(), vibrate ? 1 : 0);
    }
    OptionManager::isVibrate = false;
    GamePlayUI::collectedCoinNum = 0;
}

// Where no controller layer is attached a rumble is simply not taken.
TEST(LevelRumble, InputWithoutControllersTakesNoRumble)
{
    Runtime rt;
    Input& input = rt.addService<Input>(rt);
    EXPECT_FALSE(input.rumble(1.0f, 1.0f, 100));
}

} // namespace
} // namespace hf::test
