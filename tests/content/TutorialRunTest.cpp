// The tutorial as tools see it: the executable, an input script and the
// state dump. Skipped while the executable does not register the level.
#include "app/TempDir.h"
#include "content/Content.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sys/wait.h>

namespace hf::test
{
namespace
{

class TutorialRun : public ::testing::Test
{
protected:
    int run(const std::string& args)
    {
        const std::string command = "HUSHFALL_ASSET_DIR='" HF_TEST_ASSET_DIR "' '" HF_HUSHFALL_EXE "' " + args +
                                    " >'" + dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    void SetUp() override
    {
        run("--headless --frames 1 --data-dir '" + dir.file("probe") + "' --scene " +
            std::to_string(kTutorialBuildIndex));
        if (readFile(dir.file("stderr")).find("unknown scene") != std::string::npos)
            GTEST_SKIP() << "the executable does not register the tutorial yet";
    }
    TempDir dir;
};

TEST_F(TutorialRun, WalkingIntoTheFirstDocumentShowsInTheDump)
{
    const std::string script = dir.write("walk.txt", "# the first document lies straight ahead\n"
                                                     "1.2 key_down W\n"
                                                     "3.2 key_up W\n");
    const std::string dump = dir.file("dump.json");
    ASSERT_EQ(run("--headless --scene " + std::to_string(kTutorialBuildIndex) + " --seconds 4 --seed 7 --data-dir '" +
                  dir.file("data") + "' --input '" + script + "' --dump '" + dump + "'"),
              0)
        << readFile(dir.file("stderr"));
    const nlohmann::json state = nlohmann::json::parse(readFile(dump))["state"];
    EXPECT_EQ(state["GameManager"]["isGameStart"], true);
    EXPECT_EQ(state["GamePlayUI"]["collectedNum"], 1);
    EXPECT_EQ(state["GamePlayUI"]["countDocText"], "1/4");
    EXPECT_EQ(state["GameManager"]["isPlayerWin"], false);
}

} // namespace
} // namespace hf::test
