// The sewer and the basement: each loads from its layout file, everything
// the player must pick up can be walked to, the enemy's patrol covers the
// mesh, and a scripted walk through the executable moves both.
#include "app/App.h"
#include "app/ProcessStatics.h"
#include "app/SceneList.h"
#include "app/TempDir.h"
#include "content/kit/AssetRoot.h"
#include "content/kit/LevelLayout.h"
#include "frontend/BuildIndex.h"
#include "frontend/LoadingManager.h"
#include "frontend/SceneFlow.h"
#include "level/SharedState.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace hf::test
{
namespace
{

// Checks the two levels in three ways, with kLevels as the shared table of cases. Layout tests
// parse the text files alone and count or reject their cells; Loaded builds a level in process and
// asks the navigation mesh for paths; the executable tests run the built program through the shell
// and read its exit code, standard error and JSON dump. The BrokenSewer tests damage a private
// copy of the assets and follow the failure through the menu and the command line.
struct LevelCase
{
    // Relative to the asset directory; layoutOf puts the root in front.
    const char* file;
    int buildIndex;
    // Used both as a prefix of the object's name in the scene and as a part of the enemy's path in
    // the dump.
    const char* enemy;
    const char* walkScript;
};

const LevelCase kLevels[] = {
    {"levels/sewer.txt", BuildIndex::Sewer, "Prisoner", "sewer_walk.txt"},
    {"levels/basement.txt", BuildIndex::Basement, "Butcher", "basement_walk.txt"},
};

// Counts each cell that is neither void nor wall, so cells holding a document, a coin or a patrol
// point count as floor too. The comparison result adds 0 or 1.
int floorCells(const LevelLayout& l)
{
    int n = 0;
    for (int r = 0; r < l.rowCount(); ++r)
        for (int c = 0; c < l.columnCount(); ++c)
            n += l.at(r, c) != CellKind::Void && l.at(r, c) != CellKind::Wall;
    return n;
}

// Reports a load error as a non-fatal failure and returns a default layout, because fatal
// assertions can't be used in a function that returns a value. The caller therefore carries on
// with its own checks.
LevelLayout layoutOf(const std::string& file)
{
    LayoutResult r = loadPlayableLevel(std::string(HF_TEST_ASSET_DIR) + "/" + file);
    if (auto* e = std::get_if<LayoutError>(&r))
    {
        ADD_FAILURE() << e->message();
        return {};
    }
    return std::get<LevelLayout>(r);
}

TEST(SewerBasement, LayoutsHoldWhatALevelNeeds)
{
    // The tutorial is the yardstick for size: were it 100 floor cells, each of these levels would
    // need at least 300.
    const int tutorial = floorCells(layoutOf("levels/tutorial.txt"));
    for (const LevelCase& c : kLevels)
    {
        SCOPED_TRACE(c.file);
        const LevelLayout l = layoutOf(c.file);
        EXPECT_GE(floorCells(l), 3 * tutorial);
        EXPECT_GE(l.count(CellKind::Document), 5);
        EXPECT_LE(l.count(CellKind::Document), 8);
        EXPECT_GE(l.count(CellKind::Coin), 5);
        EXPECT_GE(l.count(CellKind::SpeedUp), 1);
        EXPECT_GE(l.count(CellKind::Obstacle), 2);
        EXPECT_GE(l.count(CellKind::PatrolPoint), 5);
    }
}

// A level running in process. The constructor adds the services and registers the scenes before it
// loads one, then runs a few frames, so a test gets a level whose navigation mesh can be queried.
struct Loaded
{
    // Declared before the runtime, so it is constructed first and destroyed last, and can capture
    // what the runtime logs while it is set up and torn down.
    LogCapture log;
    Runtime rt;

    explicit Loaded(int buildIndex)
    {
        rt.addService<AssetRoot>(std::string(HF_TEST_ASSET_DIR));
        rt.addService<DumpRegistry>();
        installInput(rt);
        installLevelDump(rt);
        registerScenes(rt.scenes());
        rt.scenes().loadSceneNow(buildIndex);
        // The mesh is baked on the first frame.
        for (int i = 0; i < 3; ++i)
            rt.frame(1.0 / 60.0);
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
    // Returns the living objects whose names begin with the prefix. The pointers are borrowed from
    // the scene and must not outlive this level.
    std::vector<GameObject*> startingWith(const std::string& prefix)
    {
        std::vector<GameObject*> out;
        for (auto& o : scene().objects())
            if (o->alive() && o->name().rfind(prefix, 0) == 0)
                out.push_back(o.get());
        return out;
    }
};

// Documents and patrol points on the mesh and walkable from the start: a
// wall drawn one cell off cuts a room away without any parse error.
TEST(SewerBasement, DocumentsAndPatrolPointsAreWalkableFromTheStart)
{
    for (const LevelCase& c : kLevels)
    {
        SCOPED_TRACE(c.file);
        // A fresh runtime for each case, destroyed at the end of the pass, so nothing in it
        // carries over to the next level.
        Loaded level(c.buildIndex);
        ASSERT_EQ(level.scene().buildIndex(), c.buildIndex);
        EXPECT_EQ(level.log.errors(), 0);
        ASSERT_TRUE(level.scene().system<NavigationWorld>().hasNavMesh());
        const std::vector<GameObject*> players = level.startingWith("Player");
        ASSERT_FALSE(players.empty());
        NavMeshHit start;
        // A path has to begin on the mesh, so the player's position is first moved to the nearest
        // mesh point within 2 m.
        ASSERT_TRUE(NavMesh::samplePosition(level.scene(), players.front()->transform().position(), start, 2.0f));
        const LevelLayout layout = layoutOf(c.file);
        const std::vector<GameObject*> docs = level.startingWith("Document_");
        const std::vector<GameObject*> points = level.startingWith("PatrolPoint_");
        // Matching the layout's counts proves that each marked cell became an object; without
        // this, an empty group would pass the loop below unnoticed.
        EXPECT_EQ(int(docs.size()), layout.count(CellKind::Document));
        EXPECT_EQ(int(points.size()), layout.count(CellKind::PatrolPoint));
        for (const auto* group : {&docs, &points})
            for (GameObject* o : *group)
            {
                const Vec3 to = o->transform().position();
                NavMeshHit on;
                ASSERT_TRUE(NavMesh::samplePosition(level.scene(), to, on, 1.5f)) << o->name();
                NavMeshPath path;
                NavMesh::calculatePath(level.scene(), start.position, on.position, path);
                // Having corners is not enough, since a path to a cut-off place can stop at the
                // nearest reachable point. Its last corner must also lie within 1 m of the target.
                ASSERT_FALSE(path.corners.empty()) << o->name();
                EXPECT_LT(Vec3::distance(path.corners.back(), on.position), 1.0f)
                    << o->name() << " at " << on.position.x << "," << on.position.z << " path ends at "
                    << path.corners.back().x << "," << path.corners.back().z;
            }
        EXPECT_FALSE(level.startingWith(c.enemy).empty()) << "no " << c.enemy;
    }
}

// Every way a level file goes wrong stops the load at its line, never with
// a crash or a half-built level.
TEST(LevelFiles, AMalformedFileStopsTheLoadWithItsPlace)
{
    TempDir dir;
    struct Case
    {
        std::string text;
        int line;
        const char* reason;
    };
    const std::string level = "name L\nmap\n#PDN#\n";
    // Lines and columns count from 1: in "#.?.#" the '?' is column 3. A fault of the whole map,
    // such as a missing start, is reported at the "map" line, and a missing "end" at the last
    // line. The long comment line has 2 + 5000 = 5002 characters. Texts with zero bytes are given
    // an explicit length, as they would otherwise end at the first zero, and the "\x7f" literal is
    // split because the E after it would be read as another hex digit.
    const Case cases[] = {
        {level + "#.?.#\nend\n", 4, "unknown map character '?' in column 3"},
        {"map\n#DN#\nend\n", 1, "the map has no player start 'P'"},
        {"map\n#PDN#\n#.P.#\nend\n", 3, "a second player start 'P' in column 3"},
        {"map\n#PD.#\nend\n", 1, "the map has no enemy patrol point 'N'"},
        {level + std::string(300, '.') + "\nend\n", 4, "the row has 300 columns, more than 200"},
        {"# " + std::string(5000, 'x') + "\n" + level + "end\n", 1, "the line has 5002 characters, more than 1024"},
        {level, 3, "the map is not closed by a line \"end\""},
        {"name L\nma", 2, "unknown directive \"ma\""},
        {level + "#.\x01.#\nend\n", 4, "unknown map character byte 0x01 in column 3"},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0",
                     9) +
             "\n",
         1, "unreadable bytes"},
        {level + std::string("#.\0.#\nend\n", 10), 4, "unknown map character byte 0x00 in column 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reason);
        const std::string path = dir.file("bad.txt");
        // Binary mode writes the control bytes unchanged. The temporary stream closes at the end
        // of the statement, so the text is on disk before the load reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        LayoutResult r = loadPlayableLevel(path);
        const LayoutError* e = std::get_if<LayoutError>(&r);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->line, c.line) << e->message();
        EXPECT_NE(e->reason.find(c.reason), std::string::npos) << e->reason;
        // The message must begin with the place, as in "<path>:4: " for the first case.
        EXPECT_EQ(e->message().rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << e->message();
    }
}

// Runs the built program through the shell, with its output, errors and data kept in a temporary
// directory. Each run overwrites the captured output, so a test must read it before starting
// another.
class SewerBasementExecutable : public ::testing::Test
{
protected:
    int run(const std::string& args)
    {
        const std::string command = "HUSHFALL_ASSET_DIR='" HF_TEST_ASSET_DIR "' '" HF_HUSHFALL_EXE "' " + args + " >'" +
                                    dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
        const int raw = std::system(command.c_str());
        // A child ended by a signal has no exit code; -1 keeps it from passing as success.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string read(const std::string& name)
    {
        std::ifstream in(dir.file(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs a script headless and parses the printed dump. The seed is fixed so that two runs
    // differ only by what the caller passes. Bad JSON comes back as a discarded value, which
    // callers check before using it.
    nlohmann::json dump(const std::string& what, const std::string& script, double seconds)
    {
        const int code =
            run("--headless " + what + " --seed 1 --seconds " + std::to_string(seconds) + " --data-dir '" +
                dir.file("data") + "' --input '" HF_TEST_ASSET_DIR "/../tests/scripts/" + script + "' --dump -");
        EXPECT_EQ(code, 0) << read("stderr");
        return nlohmann::json::parse(read("stdout"), nullptr, false);
    }
    TempDir dir;
};

// The player walks away from the start while the enemy walks its patrol.
TEST_F(SewerBasementExecutable, TheWalkMovesThePlayerAndTheEnemyPatrols)
{
    for (const LevelCase& c : kLevels)
    {
        SCOPED_TRACE(c.file);
        // The run without walking gives the reference: its player position stands for the start,
        // and its enemy position is an earlier point of the patrol, at 6 s against 12 s.
        const nlohmann::json still = dump("--scene " + std::to_string(c.buildIndex), "sewer_still.txt", 6.0);
        const nlohmann::json walked = dump("--scene " + std::to_string(c.buildIndex), c.walkScript, 12.0);
        ASSERT_FALSE(still.is_discarded());
        ASSERT_FALSE(walked.is_discarded());
        EXPECT_EQ(walked["log"]["errors"], 0);
        const auto& player = walked["state"]["FirstPersonController"]["position"];
        const auto& start = still["state"]["FirstPersonController"]["position"];
        // Distance over the floor only, leaving out the height at index 1. Moving 3 along both x
        // and z gives about 4.24, just enough.
        const double moved = std::hypot(player[0].get<double>() - start[0].get<double>(),
                                        player[2].get<double>() - start[2].get<double>());
        EXPECT_GT(moved, 4.0) << walked["state"]["FirstPersonController"].dump();
        const auto& enemy = walked["state"]["enemy"];
        EXPECT_EQ(enemy["isPatroling"], true) << enemy.dump();
        EXPECT_NE(enemy["position"], still["state"]["enemy"]["position"]) << enemy.dump();
        EXPECT_NE(enemy["path"].get<std::string>().find(c.enemy), std::string::npos) << enemy.dump();
    }
}

// Any layout file plays from the command line; a bad one stops before a
// frame with its file, line and reason.
TEST_F(SewerBasementExecutable, TheLevelOptionPlaysAFileAndRefusesABadOne)
{
    const nlohmann::json played = dump("--level '" HF_TEST_ASSET_DIR "/levels/basement.txt'", "sewer_still.txt", 6.0);
    ASSERT_FALSE(played.is_discarded()) << read("stderr");
    EXPECT_EQ(played["log"]["errors"], 0);
    EXPECT_NE(played["state"]["enemy"], nullptr);

    std::ofstream(dir.file("bad.txt")) << "name Bad\nmap\n#PD#\n#..#\nend\n";
    EXPECT_NE(run("--headless --frames 3 --level '" + dir.file("bad.txt") + "'"), 0);
    EXPECT_NE(read("stderr").find("bad.txt:2: the map has no enemy patrol point 'N'"), std::string::npos)
        << read("stderr");
}

// A level file gone bad under a shipped level: chosen in the menu, the
// player is back in the menu with what failed; named on the command line,
// the run stops non-zero with the same reason.
class BrokenSewer : public SewerBasementExecutable
{
protected:
    void SetUp() override
    {
        // The tests damage a copy, so the real assets stay whole for the others.
        std::filesystem::copy(HF_TEST_ASSET_DIR, dir.file("assets"), std::filesystem::copy_options::recursive);
        // Opening for output empties the copied file first. The '?' is the third character of the
        // third line, which is the place the expected reason names.
        std::ofstream(dir.file("assets/levels/sewer.txt")) << "name Sewer\nmap\n#P?DN#\nend\n";
    }
    // The menu test runs the game inside this process and sets a static itself, so the statics are
    // put back before another test can see them.
    void TearDown() override { resetProcessStatics(); }
    const std::string reason = "sewer.txt:3: unknown map character '?' in column 3";
};

TEST_F(BrokenSewer, FromTheMenuThePlayerReturnsToTheMenuToldWhatFailed)
{
    // A tap on the loading scene; the late event keeps the scripted run
    // going while the notice times out.
    std::ofstream(dir.file("tap.txt")) << "0.2 key_down Space\n0.3 key_up Space\n20.0 key_up Space\n";
    // As the level shop's play button leaves it before the loading scene.
    LoadingManager::loadingSceneIndex = BuildIndex::Sewer;
    CommandLine c;
    c.headless = true;
    c.scene = std::to_string(BuildIndex::Loading);
    // Points the application at the damaged copy instead of the real assets.
    c.assetDir = dir.file("assets");
    c.dataDir = dir.file("data");
    c.inputScript = dir.file("tap.txt");
    std::ostringstream out;
    Application app(std::move(c), out);
    ASSERT_TRUE(app.start()) << app.failure();
    Runtime& rt = *app.runtime();
    // Steps until the menu is active, giving up after 300 frames so that a load that never returns
    // fails the test instead of hanging it.
    for (int frame = 0; frame < 300 && rt.scenes().activeSceneIndex() != BuildIndex::Menu; ++frame)
        app.step();
    ASSERT_EQ(rt.scenes().activeSceneIndex(), BuildIndex::Menu);
    // A level that fails to load must not end the program when it was chosen from the menu.
    EXPECT_FALSE(rt.quitRequested()) << rt.failure();
    GameObject* text = rt.scenes().activeScene()->find("LoadFailureText");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->activeInHierarchy());
    // Looks for the reason inside the text, so the label may say more around it.
    EXPECT_NE(text->getComponent<Label>()->text().find(reason), std::string::npos)
        << text->getComponent<Label>()->text();
    // The failure is handed over in a static; once the menu has shown it, it must be empty, or a
    // later visit would show it again.
    EXPECT_TRUE(SceneFlow::loadFailure.empty()) << "shown once";
    EXPECT_GE(app.log().errors(), 1) << "the failure is logged";

    // The notice goes after a while; the menu stays.
    for (int frame = 0; frame < 60 * 10; ++frame)
        app.step();
    EXPECT_FALSE(text->activeInHierarchy());
    EXPECT_EQ(rt.scenes().activeSceneIndex(), BuildIndex::Menu);
    app.finish();
}

TEST_F(BrokenSewer, FromTheCommandLineTheRunStopsNonZero)
{
    // run() also sets the real asset directory in the environment, so finding the damaged file's
    // reason below shows that the option wins over the variable.
    const int code = run("--headless --frames 3 --asset-dir '" + dir.file("assets") + "' --scene " +
                         std::to_string(BuildIndex::Sewer));
    EXPECT_NE(code, 0);
    EXPECT_NE(read("stderr").find(reason), std::string::npos) << read("stderr");
}

} // namespace
} // namespace hf::test
