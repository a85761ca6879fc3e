/*
 * Checks the JSON state dump from its smallest part to the written file. It starts with how single
 * floats are spelled, then uses a fixture with a small loaded scene to test the object list,
 * contributed state, preferences and log. makeStateDump joins these sections into one object; the
 * preferences and the log may be absent. formatStateDump gives the text that writeStateDump sends
 * to a stream or a file, with an error text returned on failure.
 */
#include "platform/core/StateDump.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/PreferencesStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace hf
{
namespace
{

TEST(StateDumpFloat, WritesTheShortestStableSpelling)
{
    // The text is the shortest that still reads back as the same float: a third needs 0.33333334,
    // while 0.1 stays 0.1. Whole numbers keep ".0" so they remain floats. Negative zero loses its
    // sign, so equal values do not give different dumps. JSON has no NaN or infinity, so these
    // become strings.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.33333334"},
        {-0.0f, "0.0"},
        {16777216.0f, "16777216.0"},
        {1e-30f, "1e-30"},
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
    };
    // Compares text, not numbers: 0.1f widened to double would otherwise be printed with many more
    // digits.
    for (auto [value, text] : cases)
        EXPECT_EQ(dumpFloat(value).dump(), text) << value;
}

TEST(StateDumpFloat, ReadsBackToTheSameFloat)
{
    // Takes the route of a reader: text to double, then down to float. The list includes the
    // largest finite float and the smallest normal one, where a lost digit would matter most.
    for (float v : {0.1f, 123.456f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 0.7f})
        EXPECT_EQ(float(nlohmann::json::parse(dumpFloat(v).dump()).get<double>()), v);
}

// Loads one small scene before each test. Its objects cover a parent with a child, an inactive
// parent and a plain last object, so that order, world position and activity can be told apart.
class StateDumpFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime.scenes().registerScene({"room", 4, [](Scene& s) {
                                            GameObject& door = s.createObject("Door");
                                            door.setTag("Exit");
                                            door.setLayer(3);
                                            door.transform().setPosition({1, 2, 3});
                                            GameObject& handle = s.createObject("Handle", &door.transform());
                                            handle.transform().setLocalPosition({0.5f, 0, 0});
                                            GameObject& hidden = s.createObject("Hidden");
                                            s.createObject("Child", &hidden.transform());
                                            // Only the parent is switched off. Child is not
                                            // touched, so its inactive entry in the dump must come
                                            // from the hierarchy.
                                            hidden.setActive(false);
                                            s.createObject("Last");
                                        }});
        // A fatal failure here makes googletest skip the test body, which would otherwise work on
        // a scene that is not there.
        ASSERT_TRUE(runtime.scenes().loadSceneNow("room"));
    }

    // Reduces a dump to its object paths in dump order, so tests can compare order and membership
    // without the other fields.
    std::vector<std::string> paths(const nlohmann::json& dump)
    {
        std::vector<std::string> out;
        for (auto& o : dump["objects"])
            out.push_back(o["path"]);
        return out;
    }

    // Declared first, so it is built before the runtime and destroyed after it; members go away in
    // reverse order.
    LogCapture log;
    Runtime runtime;
    PreferencesStore prefs;
};

TEST_F(StateDumpFixture, HasTheStableTopLevelKeys)
{
    runtime.frame(1.0 / 60.0);
    const nlohmann::json dump = makeStateDump(runtime, &prefs, &log);
    std::vector<std::string> keys;
    for (auto& [key, value] : dump.items())
        keys.push_back(key);
    // The keys are in alphabetical order because nlohmann::json sorts object keys by default, not
    // because they were added that way.
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "log", "objects", "prefs", "scene", "state", "time"}));
    EXPECT_EQ(dump["scene"], (nlohmann::json{{"name", "room"}, {"index", 4}}));
    EXPECT_EQ(dump["frame"], 1);
    // The frame step of 1/60 is written as a float, whose shortest spelling is 0.016666668.
    EXPECT_EQ(dump["time"].dump(), "0.016666668");
    // With no contributor registered the section is an empty object and not null, so readers can
    // look up keys without a special case.
    EXPECT_TRUE(dump["state"].is_object() && dump["state"].empty());
    EXPECT_TRUE(dump["prefs"].is_object());
}

TEST_F(StateDumpFixture, ListsObjectsParentsFirstWithPoseAndActivity)
{
    const nlohmann::json dump = dumpRuntime(runtime);
    EXPECT_EQ(paths(dump), (std::vector<std::string>{"Door", "Door/Handle", "Hidden", "Hidden/Child", "Last"}));
    const auto& handle = dump["objects"][1];
    // Compares the whole entry, so a new field has to be added here too. The position is in world
    // space: the door's x of 1 plus the local offset of 0.5 gives 1.5.
    EXPECT_EQ(handle, (nlohmann::json{{"path", "Door/Handle"},
                                      {"tag", "Untagged"},
                                      {"layer", 0},
                                      {"active", true},
                                      {"position", {1.5, 2.0, 3.0}}}));
    EXPECT_EQ(dump["objects"][0]["tag"], "Exit");
    EXPECT_EQ(dump["objects"][0]["layer"], 3);
    // Active in hierarchy: a child of an inactive parent is inactive.
    EXPECT_FALSE(dump["objects"][2]["active"]);
    EXPECT_FALSE(dump["objects"][3]["active"]);
}

TEST_F(StateDumpFixture, IncludesObjectsKeptAcrossLoadsAndSkipsDestroyedOnes)
{
    Scene& room = *runtime.scenes().activeScene();
    // Keeping an object across loads moves it ahead of the scene's own objects in the dump, so
    // Last is now listed first.
    room.dontDestroyOnLoad(*room.find("Last"));
    room.destroy(*room.find("Door"));
    // Checked before a frame has run: a destroyed object and its child leave the dump at once. The
    // same list after the frame shows that finishing the destruction changes nothing.
    EXPECT_EQ(paths(dumpRuntime(runtime)), (std::vector<std::string>{"Last", "Hidden", "Hidden/Child"}));
    runtime.frame(1.0 / 60.0);
    EXPECT_EQ(paths(dumpRuntime(runtime)), (std::vector<std::string>{"Last", "Hidden", "Hidden/Child"}));
}

TEST_F(StateDumpFixture, ContributorsAddFieldsAndCanBeRemoved)
{
    // The registry is a service of the runtime, so dumpRuntime finds the contributors without
    // being handed them.
    auto& registry = runtime.addService<DumpRegistry>();
    registry.addObjectContributor([](const GameObject& o, nlohmann::json& entry) {
        if (o.name() == "Door")
            entry["text"] = "Exit";
    });
    // The id is kept because it is the handle for taking this one contributor out again; the other
    // stays and must still write its field.
    const auto id =
        registry.addStateContributor([](nlohmann::json& state) { state["GameManager"]["isGameStart"] = true; });
    registry.addStateContributor([](nlohmann::json& state) { state["docNumber"] = 3; });

    nlohmann::json dump = dumpRuntime(runtime);
    EXPECT_EQ(dump["objects"][0]["text"], "Exit");
    // The object contributor is called with other objects too, so it has to choose its own; the
    // handle's entry must stay without the field.
    EXPECT_FALSE(dump["objects"][1].contains("text"));
    EXPECT_EQ(dump["state"], (nlohmann::json{{"GameManager", {{"isGameStart", true}}}, {"docNumber", 3}}));

    registry.remove(id);
    EXPECT_EQ(dumpRuntime(runtime)["state"], (nlohmann::json{{"docNumber", 3}}));
}

TEST_F(StateDumpFixture, PrefsKeepTheirTypes)
{
    prefs.setInt("coins", 1200);
    prefs.setFloat("volume", 0.8f);
    prefs.setFloat("whole", 2.0f);
    prefs.setString("date", "2026-12-23");
    // 2.0 keeps its decimal point, so a float preference is not mistaken for an integer like 1200.
    // Floats are as short here as elsewhere in the dump: 0.8f is written as 0.8.
    EXPECT_EQ(dumpPreferences(&prefs).dump(), R"({"coins":1200,"date":"2026-12-23","volume":0.8,"whole":2.0})");
    EXPECT_EQ(dumpPreferences(nullptr).dump(), "{}");
}

TEST_F(StateDumpFixture, LogCountsAndLastLines)
{
    // Loading the scene in SetUp may have logged something, which would upset the counts below.
    log.clear();
    Log::info("hello");
    Log::warning("careful");
    for (int i = 0; i < 5; ++i)
        Log::error("broken " + std::to_string(i));
    // The limit applies to the lines and not to the counts. Of seven messages the last three are
    // kept, "broken 2" to "broken 4", yet the one warning and all five errors are counted.
    const nlohmann::json out = dumpLog(&log, 3);
    EXPECT_EQ(out["warnings"], 1);
    EXPECT_EQ(out["errors"], 5);
    EXPECT_EQ(out["lines"], (nlohmann::json{"error: broken 2", "error: broken 3", "error: broken 4"}));
    // Without a capture the three keys are still there, with zero counts and no lines.
    EXPECT_EQ(dumpLog(nullptr).dump(), R"({"errors":0,"lines":[],"warnings":0})");
}

TEST_F(StateDumpFixture, WritesToStandardOutputOrAFile)
{
    const nlohmann::json dump = makeStateDump(runtime, &prefs, nullptr);
    std::ostringstream out;
    // The return value is an optional error text, so false means that the write succeeded.
    EXPECT_FALSE(writeStateDump(dump, "-", out));
    EXPECT_EQ(out.str(), formatStateDump(dump));
    EXPECT_EQ(out.str().back(), '\n');

    const auto path = std::filesystem::temp_directory_path() / "hf_app_state_dump_test.json";
    EXPECT_FALSE(writeStateDump(dump, path.string(), out));
    std::ifstream in(path);
    EXPECT_EQ(nlohmann::json::parse(in), dump);
    std::filesystem::remove(path);

    // The reason is the failure's own, never what cleaning up left behind.
    const auto dir = std::filesystem::temp_directory_path() / "hf_app_state_dump_dir";
    std::filesystem::create_directories(dir);
    // Both paths fail for a different cause, and the reason must be the system's own text for it.
    // The second names an existing directory, which a file cannot replace.
    const struct
    {
        std::string path;
        std::string reason;
    } refusals[] = {
        {"/nonexistent/dir/state.json", "No such file or directory"},
        {dir.string(), "Is a directory"},
    };
    for (const auto& r : refusals)
    {
        auto error = writeStateDump(dump, r.path, out);
        ASSERT_TRUE(error) << r.path;
        EXPECT_EQ(*error, "cannot write the state dump to '" + r.path + "': " + r.reason);
    }
    // After the refusal the directory must still be there and no ".tmp" file may be left beside
    // it: cleaning up removes what the write itself made and nothing else.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_FALSE(std::filesystem::exists(dir.string() + ".tmp"));
    std::filesystem::remove(dir);
}

} // namespace
} // namespace hf
