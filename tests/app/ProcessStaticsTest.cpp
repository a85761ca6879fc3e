// The statics reset against a fresh process: after a level has run in this
// process and the reset, the blackboard reads as in a process that never ran
// one.
#include "app/ProcessStatics.h"
#include "app/App.h"
#include "TempDir.h"

#include "level/SharedState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>

namespace hf
{
namespace
{

TEST(ProcessStatics, ResetLeavesTheBlackboardAsAFreshProcessHasIt)
{
    test::TempDir dir;
    const std::string freshDump = dir.file("fresh.json");
    const std::string command = std::string("'") + HF_HUSHFALL_EXE +
                                "' --headless --scene demo --frames 0 --data-dir '" + dir.file("data") + "' --dump '" +
                                freshDump + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const nlohmann::json fresh = nlohmann::json::parse(test::readFile(freshDump))["state"];

    // A caught player: the tour, the countdown, play and the kill write it.
    CommandLine c;
    c.headless = true;
    c.scene = "3";
    c.seconds = 16.0;
    c.dataDir = dir.file("data");
    c.inputScript = std::string(HF_TEST_ASSET_DIR) + "/../tests/scripts/tutorial_lose.txt";
    std::ostringstream out;
    Application app(c, out);
    ASSERT_EQ(app.run(), ExitOk) << app.failure();
    nlohmann::json dirty;
    dumpSharedState(dirty);

    resetProcessStatics();
    nlohmann::json reset;
    dumpSharedState(reset);
    EXPECT_NE(dirty, reset) << "the run changed nothing, so the test shows nothing";
    for (const auto& [key, value] : reset.items())
        EXPECT_EQ(value, fresh[key]) << key;
}

} // namespace
} // namespace hf
