/*
 * Checks which props a room receives and where they end up. PropsRoom writes the pass count and
 * the seed, loads a one-room scene, and the tests then read the finished result from placed().
 * Most tests pin the chance by giving minChance and maxChance the same value, which makes the set
 * of props predictable; one test lets it vary and checks the sets that appear. The rest cover the
 * pass counter, the use of anchors and the two cases that log warnings.
 */
#include "generation/RoomsPropsGenerator.h"

#include "level/GameplayWaveSimulator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace hf;

namespace
{

// Tests fill this with designated initialisers, which C++ requires in declaration order, so moving
// a field breaks those calls. The 40 default anchors cover the small pass counts at two props a
// pass.
struct PropsOptions
{
    float minChance = 0.0f;
    float maxChance = 1.0f;
    int passes = 1;
    int presetTime = 0;
    int anchors = 40;
    uint64_t seed = 5;
};

// A room at (10, 0, -20) turned 90° with `anchors` anchors in a row and the
// four prop templates P0 to P3.
struct PropsRoom
{
    Runtime rt;
    Scene* scene = nullptr;
    RoomsPropsGenerator* props = nullptr;
    std::vector<GameObject*> anchors;

    explicit PropsRoom(PropsOptions o)
    {
        // The pass count is static and the draws depend on the seed, so both are set before the
        // load that builds the room.
        GameplayWaveSimulator::maxTimeRandomItems = o.passes;
        Random::setSeed(o.seed);
        rt.scenes().registerScene({"room", -1, [this, o](Scene& s) { build(s, o); }});
        rt.scenes().loadSceneNow("room");
    }

    void build(Scene& s, const PropsOptions& o)
    {
        scene = &s;
        Scene::Batch batch(s);
        GameObject& room = s.createObject("Room");
        room.transform().setPosition({10, 0, -20});
        room.transform().setEulerAngles({0, 90, 0});
        std::vector<Ref<Transform>> refs;
        for (int k = 0; k < o.anchors; ++k)
        {
            GameObject& a = s.createObject("Anchor" + std::to_string(k), &room.transform());
            a.transform().setLocalPosition({float(k), 0, 2});
            anchors.push_back(&a);
            refs.emplace_back(a.transform());
        }
        props = &room.addComponent<RoomsPropsGenerator>([&](RoomsPropsGenerator& g) {
            for (int k = 0; k < 4; ++k)
                g.items.push_back(makeTemplate("P" + std::to_string(k), [](GameObject&) {}));
            g.minChance = o.minChance;
            g.maxChance = o.maxChance;
            g.itemsRandomPos = refs;
            g.generateCurrentTime = o.presetTime;
        });
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Ref<GameObject>& p : props->placed())
            out.push_back(p->name());
        return out;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(RoomsPropsGenerator, ChanceTableAtItsBoundaries)
{
    struct Case
    {
        float chance;
        Names created;
    };
    const Case cases[] = {
        {-0.5f, {"P0", "P3"}},
        {0.0f, {"P1", "P3"}},
        {1.0f, {"P3"}},
        {1.5f, {}},
    };
    for (const Case& c : cases)
    {
        // Equal bounds leave a single possible chance, so the expected names hold whatever the
        // seed is.
        PropsRoom r({.minChance = c.chance, .maxChance = c.chance});
        EXPECT_EQ(r.names(), c.created) << "chance " << c.chance;
    }
}

TEST(RoomsPropsGenerator, BoundsOutsideTheTableGiveOneRowEveryPass)
{
    // The chance may fall anywhere from -3 to -1, but all of that range lies below zero, so three
    // passes repeat the same P0, P3 pair. In the same way, everything from 1.01 to 4 gives no
    // props.
    PropsRoom below({.minChance = -3.0f, .maxChance = -1.0f, .passes = 3});
    EXPECT_EQ(below.names(), (Names{"P0", "P3", "P0", "P3", "P0", "P3"}));
    PropsRoom above({.minChance = 1.01f, .maxChance = 4.0f, .passes = 3});
    EXPECT_TRUE(above.names().empty());
}

TEST(RoomsPropsGenerator, BetweenZeroAndOneTakesTheFiveWayDraw)
{
    // Every pass makes one of the four allowed sets, and each set shows up.
    PropsRoom r({.minChance = 0.1f, .maxChance = 0.9f, .passes = 60, .anchors = 200});
    // Two props a pass need at most 120 of the 200 anchors, so no set is cut short. Every allowed
    // set holds at least one prop, hence the lower limit of 60 names for 60 passes.
    std::map<Names, int> seen;
    const Names& all = r.names();
    ASSERT_GE(all.size(), 60u);
    for (size_t k = 0; k < all.size();)
    {
        // placed() is one flat list, so the passes are cut out of it again. No allowed set is P0
        // or P1 alone, so either of them opens a pair, while P3 in first place is a whole pass.
        // For example P0 P1 P3 P1 P3 splits into {P0, P1}, {P3} and {P1, P3}. A pair outside the
        // allowed sets, such as P1 P1, fails the check below.
        Names pass{all[k]};
        if (k + 1 < all.size() && all[k] != "P3" && (all[k + 1] == "P3" || all[k + 1] == "P1"))
            pass.push_back(all[k + 1]);
        k += pass.size();
        ++seen[pass];
    }
    const std::set<Names> allowed{{"P0", "P3"}, {"P1", "P3"}, {"P3"}, {"P0", "P1"}};
    for (const auto& [pass, count] : seen)
        EXPECT_TRUE(allowed.count(pass)) << pass.front() << " +" << pass.size() - 1;
    EXPECT_EQ(seen.size(), 4u);
}

TEST(RoomsPropsGenerator, PresetPassCount)
{
    struct Case
    {
        int preset;
        size_t props;
    };
    // Chance 1 makes exactly one prop a pass.
    for (const Case& c : {Case{0, 5}, Case{2, 3}, Case{5, 0}, Case{7, 0}})
    {
        PropsRoom r({.minChance = 1.0f, .maxChance = 1.0f, .passes = 5, .presetTime = c.preset});
        EXPECT_EQ(r.props->placed().size(), c.props) << "preset " << c.preset;
        EXPECT_EQ(r.props->generateMaxTime, 5);
        // The counter runs from the preset up to 5: preset 2 leaves 3 passes and ends at 5. Preset
        // 7 is already past the limit, so nothing is placed and the counter stays at 7.
        EXPECT_EQ(r.props->generateCurrentTime, std::max(c.preset, 5));
    }
}

TEST(RoomsPropsGenerator, PropsStandOnDistinctAnchorsWithTheRoomsRotation)
{
    // Four passes of two props use 8 of the 10 anchors. The last check expects 2 left in
    // itemsRandomPos, so a used anchor has to leave that list.
    PropsRoom r({.minChance = -1.0f, .maxChance = -1.0f, .passes = 4, .anchors = 10});
    std::set<Transform*> used;
    for (const Ref<GameObject>& p : r.props->placed())
    {
        Transform* anchor = p->transform().parent();
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->parent(), &r.scene->find("Room")->transform());
        EXPECT_TRUE(used.insert(anchor).second) << "anchor used twice";
        EXPECT_EQ(p->transform().localPosition(), Vec3(0, 0, 0));
        // The room is turned 90°, so a prop that took over its anchor's rotation would read 90
        // here instead of 0.
        EXPECT_NEAR(p->transform().eulerAngles().y, 0.0f, 1e-3f) << "world rotation stays identity";
    }
    EXPECT_EQ(used.size(), 8u);
    EXPECT_EQ(r.props->itemsRandomPos.size(), 2u);
}

TEST(RoomsPropsGenerator, RunningOutOfAnchorsStopsPlacingAndSaysSoOnce)
{
    LogCapture log;
    // Sixteen passes ask for 32 props but only 5 anchors exist, so the shortage is met many times
    // and must still log one warning. The capture is opened first because the props are placed
    // while the room loads.
    PropsRoom r({.minChance = -1.0f, .maxChance = -1.0f, .passes = 16, .anchors = 5});
    EXPECT_EQ(r.props->placed().size(), 5u);
    EXPECT_TRUE(r.props->ranOutOfAnchors());
    EXPECT_EQ(log.warnings(), 1);
    // Nothing was left standing loose under the room.
    int loose = 0;
    // Only names starting with P count; the anchors are also direct children of the room, but
    // their names start with A.
    for (const auto& o : r.scene->objects())
        loose += o->name()[0] == 'P' && o->transform().parent() == &r.scene->find("Room")->transform();
    EXPECT_EQ(loose, 0);
}

TEST(RoomsPropsGenerator, MissingTemplatesAreSkippedWithAWarning)
{
    LogCapture log;
    Runtime rt;
    rt.scenes().registerScene({"room", -1, [](Scene& s) {
                                   GameplayWaveSimulator::maxTimeRandomItems = 2;
                                   GameObject& room = s.createObject("Room");
                                   std::vector<Ref<Transform>> anchors;
                                   for (int k = 0; k < 4; ++k)
                                       anchors.emplace_back(s.createObject("A", &room.transform()).transform());
                                   // A chance of -1 asks for items[0] and items[3], and the list
                                   // holds one entry. Each of the two passes therefore places P0
                                   // and warns about the other. No seed is set, since neither
                                   // count depends on which anchors are drawn.
                                   room.addComponent<RoomsPropsGenerator>([&](RoomsPropsGenerator& g) {
                                       g.items = {makeTemplate("P0", [](GameObject&) {})};
                                       g.minChance = g.maxChance = -1.0f;
                                       g.itemsRandomPos = anchors;
                                   });
                               }});
    rt.scenes().loadSceneNow("room");
    auto* props = rt.scenes().activeScene()->findObjectOfType<RoomsPropsGenerator>();
    EXPECT_EQ(props->placed().size(), 2u) << "one P0 a pass";
    EXPECT_EQ(log.warnings(), 2) << "the missing items[3], once a pass";
}
