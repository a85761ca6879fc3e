// The maze level as the runner plays it: built from the room files on the
// difficulty's size, its dump, its difficulty controls, and the executable.
#include "app/App.h"
#include "app/TempDir.h"
#include "enemy/NPC_Behave.h"
#include "frontend/BuildIndex.h"
#include "generation/DungeonGenerator.h"
#include "level/GameManager.h"
#include "level/GameplayWaveSimulator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <sys/wait.h>

namespace hf::test
{
namespace
{

// Drives whole runs of the game and checks what they report. The in-process tests call start(),
// which builds a headless Application on the maze scene, then step it by hand and read its JSON
// snapshot or the live scene; TearDown ends the run. The maze size travels from the command line
// into the static GameplayWaveSimulator::mazeSize, which the result buttons change and the next
// load of the scene picks up. The last test spawns the built executable instead and compares the
// dumps it prints.
class MazeRun : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Null when a test has already finished and reset its run, as dumpOf does.
        if (app)
            app->finish();
    }
    void start(int size, uint64_t seed, int frames = 3)
    {
        CommandLine c;
        c.headless = true;
        c.scene = std::to_string(BuildIndex::Maze);
        c.seed = seed;
        c.frames = uint64_t(frames);
        c.mazeSize = size;
        c.dataDir = dir.file("data");
        app = std::make_unique<Application>(std::move(c), out);
        // A fatal assertion leaves only this function, so the calling test goes on after a failed
        // start.
        ASSERT_TRUE(app->start()) << app->failure();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            app->step();
    }
    Scene& scene() const { return *app->runtime()->scenes().activeScene(); }
    // Hidden ones too.
    GameObject* named(const std::string& name) const
    {
        // Objects that are no longer alive are passed over, and the first match wins.
        for (auto& o : scene().objects())
            if (o->alive() && o->name() == name)
                return o.get();
        return nullptr;
    }
    // Where the enemy stands, on the floor.
    static Vec2 groundOf(const nlohmann::json& position)
    {
        // Index 1, the height, is dropped: [42, y, -42] becomes (42, -42).
        return {position[0].get<float>(), position[2].get<float>()};
    }
    nlohmann::json state() const { return app->snapshot()["state"]; }

    TempDir dir;
    std::ostringstream out;
    std::unique_ptr<Application> app;
};

TEST_F(MazeRun, OneRoomMazeHoldsThePlayerTheEnemyAndADocument)
{
    start(1, 3);
    frames(2);
    const nlohmann::json s = state();
    ASSERT_EQ(s["GameplayWaveSimulator.mazeSize"], 1);
    const nlohmann::json& rooms = s["DungeonGenerator"]["rooms"];
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]["name"], "Start 0-0");
    // A single room has no neighbour, so all four sides stay closed.
    EXPECT_EQ(rooms[0]["open"], nlohmann::json({false, false, false, false}));
    EXPECT_EQ(groundOf(s["SpawnNPCManager"]["enemyPosition"]), Vec2(0, 0));
    EXPECT_GE(s["GameManager"]["docNumber"], 1);
    EXPECT_EQ(app->log().errors(), 0);
}

TEST_F(MazeRun, TheSameSeedGivesTheSameMazeAndDump)
{
    // Each run is finished and destroyed before the next one starts, so two applications never
    // share the process statics at once.
    auto dumpOf = [&](uint64_t seed) {
        start(5, seed, 30);
        frames(30);
        nlohmann::json d = app->snapshot();
        app->finish();
        app.reset();
        return d;
    };
    const nlohmann::json a = dumpOf(7), b = dumpOf(7), c = dumpOf(8);
    EXPECT_EQ(a["state"], b["state"]);
    EXPECT_EQ(a["objects"], b["objects"]);
    // Only the generator's part is compared here, since the layout is what another seed has to
    // change.
    EXPECT_NE(a["state"]["DungeonGenerator"], c["state"]["DungeonGenerator"]);
}

TEST_F(MazeRun, ResultScreenControlsSizeTheNextMaze)
{
    start(2, 1);
    for (const char* name : {"WinHarder", "WinEasier", "DeadHarder", "DeadEasier"})
        ASSERT_NE(named(name), nullptr) << name;
    // Invokes the handler directly, with no pointer event, so a button on a hidden screen works
    // too. The assertions above keep the lookup from giving null.
    auto click = [&](const char* name) { named(name)->getComponent<Button>()->onClick.invoke(); };
    click("WinHarder");
    click("WinHarder");
    EXPECT_EQ(GameplayWaveSimulator::mazeSize, 4);
    click("DeadEasier");
    EXPECT_EQ(GameplayWaveSimulator::mazeSize, 3);
    // The buttons change only the static number; the generator takes it up when the scene is built
    // again.
    app->runtime()->scenes().loadSceneNow(BuildIndex::Maze);
    EXPECT_EQ(scene().findObjectOfType<DungeonGenerator>()->size, (Vec2Int{3, 3}));
}

TEST_F(MazeRun, TheEnemyStartsInTheLastRoom)
{
    start(4, 2);
    frames(2);
    const nlohmann::json s = state();
    NPC_Behave* enemy = NPC_Behave::instance.get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(s["SpawnNPCManager"]["enemyPath"].get<std::string>().rfind("Maze/", 0), 0u);
    // Rooms stand 14 apart, with z running negative: 3 * 14 = 42.
    EXPECT_EQ(groundOf(s["SpawnNPCManager"]["enemyPosition"]), Vec2(42, -42)) << "room 3-3";
}

class MazeExecutable : public ::testing::Test
{
protected:
    std::string run(const std::string& args)
    {
        // The dump goes to standard output, which is redirected to a file that each run
        // overwrites. The asset directory is set for the child process alone.
        const std::string command = "HUSHFALL_ASSET_DIR='" HF_TEST_ASSET_DIR "' '" HF_HUSHFALL_EXE "' " + args +
                                    " --data-dir '" + dir.file("data") + "' --dump - >'" + dir.file("stdout") +
                                    "' 2>'" + dir.file("stderr") + "'";
        // std::system returns a wait status, not an exit code, so it is unpacked first; a child
        // ended by a signal fails as well.
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readFile(dir.file("stderr"));
        return readFile(dir.file("stdout"));
    }
    TempDir dir;
};

TEST_F(MazeExecutable, MazeSizeFromTheCommandLineAndTheSameDumpTwice)
{
    const std::string args = "--headless --scene 6 --seed 4 --maze-size 6 --frames 20";
    const std::string first = run(args);
    // With exceptions off, bad JSON gives a discarded value, and the next assertion can print the
    // raw text.
    const nlohmann::json dump = nlohmann::json::parse(first, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << first;
    EXPECT_EQ(dump["scene"]["index"], 6);
    EXPECT_EQ(dump["state"]["DungeonGenerator"]["size"], nlohmann::json({6, 6}));
    // Compares the raw text, which is stricter than comparing parsed JSON: key order and number
    // formatting must match too.
    EXPECT_EQ(run(args), first);
}

} // namespace
} // namespace hf::test
