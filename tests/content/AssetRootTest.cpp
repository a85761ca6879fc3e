/*
 * Checks how the asset directory is chosen, how paths are built from it and how the application
 * reacts to a bad one. The choice goes through the option, the environment and a list of
 * fallbacks, and yields either a directory or an error text. The runtime then carries the chosen
 * root as a service that assetPath reads.
 */
#include "content/kit/AssetRoot.h"
#include "app/App.h"
#include "app/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace hf::test
{
namespace
{

TEST(AssetRoot, TheOptionThenTheEnvironmentThenTheFirstFallbackThatExists)
{
    const std::string here = std::filesystem::temp_directory_path() / "hf-asset-root-test";
    // Only this folder is created; the path below it stays absent, which gives one directory that
    // exists and one that does not.
    std::filesystem::create_directories(here);
    const std::string missing = here + "/missing";
    const std::vector<std::string> fallbacks = {missing, here};
    struct Case
    {
        const char* name;
        std::string option;
        // Null stands for an unset variable, and an empty string must be treated the same way.
        const char* environment;
        std::vector<std::string> fallbacks;
        std::string directory;
        std::string error;
    };
    const Case cases[] = {
        {"option first", here, missing.c_str(), fallbacks, here, ""},
        {"environment next", "", here.c_str(), {missing}, here, ""},
        {"an empty variable is unset", "", "", fallbacks, here, ""},
        {"the first fallback that exists", "", nullptr, fallbacks, here, ""},
        // Named folders must exist: no quiet fall back to other data.
        {"a missing option", missing, here.c_str(), fallbacks, "",
         "the asset directory '" + missing + "' given by --asset-dir is not a directory"},
        {"a missing variable", "", missing.c_str(), fallbacks, "",
         "the asset directory '" + missing + "' given by HUSHFALL_ASSET_DIR is not a directory"},
        {"nothing anywhere",
         "",
         nullptr,
         {missing},
         "",
         "no asset directory: give --asset-dir DIR or set HUSHFALL_ASSET_DIR (looked in " + missing + ")"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AssetRootChoice got = chooseAssetRoot(c.option, c.environment, c.fallbacks);
        // Each case fills either the directory or the error, and both are compared, so a failed
        // choice must also leave the directory empty.
        EXPECT_EQ(got.directory, c.directory);
        EXPECT_EQ(got.error, c.error);
    }
    std::filesystem::remove_all(here);
}

TEST(AssetRoot, PathsHangFromTheRuntimesRootAndAreEmptyWithoutOne)
{
    Runtime bare;
    // Without the service the result is empty, not a path relative to the working directory.
    EXPECT_EQ(assetPath(bare, "levels/tutorial.txt"), "");
    Runtime rt;
    rt.addService<AssetRoot>("/data/assets");
    EXPECT_EQ(assetPath(rt, "levels/tutorial.txt"), "/data/assets/levels/tutorial.txt");
}

// The runner refuses a named folder that is not there before anything runs,
// and hands one it was given to the levels.
TEST(AssetRoot, TheRunnerStopsOnAMissingRootAndUsesTheOneGiven)
{
    TempDir dir;
    struct Case
    {
        std::string assetDir;
        bool starts;
    };
    // The first path lies in the new temporary directory and was never created; the second is the
    // real asset folder, so the start can go through.
    for (const Case& c : {Case{dir.file("nowhere"), false}, Case{HF_TEST_ASSET_DIR, true}})
    {
        CommandLine options;
        options.headless = true;
        options.frames = 1;
        options.dataDir = dir.file("data");
        options.assetDir = c.assetDir;
        std::ostringstream out;
        Application app(options, out);
        EXPECT_EQ(app.start(), c.starts) << c.assetDir;
        if (!c.starts)
        {
            // The refusal comes from start itself, with its own exit code and the same text the
            // chooser gives.
            EXPECT_EQ(app.exitCode(), ExitBadInput);
            EXPECT_EQ(app.failure(),
                      "the asset directory '" + c.assetDir + "' given by --asset-dir is not a directory");
            continue;
        }
        EXPECT_EQ(assetPath(*app.runtime(), "levels"), c.assetDir + "/levels");
        // Reached only after a successful start; the refused case has already moved on.
        app.finish();
    }
}

} // namespace
} // namespace hf::test
