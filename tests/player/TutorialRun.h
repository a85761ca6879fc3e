#pragma once
// The built executable playing the tutorial headless from an input script,
// read back from its final dump.
//
//   TutorialRun run;
//   nlohmann::json dump = run.play("0.5 click StartButton\n...", 8.0);
#include "app/TempDir.h"
#include "frontend/BuildIndex.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace hf::test
{

struct TutorialRun
{
    TempDir dir;

    // `script` is the script's text; `options` are added to the command line.
    // A run that fails or writes no dump gives a discarded json.
    nlohmann::json play(const std::string& script, double seconds, const std::string& options = {})
    {
        const std::string command =
            "HUSHFALL_ASSET_DIR='" HF_TEST_ASSET_DIR "' '" HF_HUSHFALL_EXE "' --headless --scene " +
            std::to_string(BuildIndex::Tutorial) + " --seed 1 --seconds " + std::to_string(seconds) + " --data-dir '" +
            dir.file("data") + "' --input '" + dir.write("script.txt", script) + "' --dump - " + options + " >'" +
            dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
        const int raw = std::system(command.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        EXPECT_EQ(status, 0) << readFile(dir.file("stderr"));
        return nlohmann::json::parse(readFile(dir.file("stdout")), nullptr, false);
    }
    // One of the scripts of tests/scripts, by file name.
    nlohmann::json playScript(const std::string& name, double seconds)
    {
        return play(readFile(HF_TEST_ASSET_DIR "/../tests/scripts/" + name), seconds);
    }
};

} // namespace hf::test
