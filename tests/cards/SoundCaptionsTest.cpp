/*
 * Checks the captions that stand in for sounds, and the marker that points towards the enemy.
 * Captions builds the panel, text, marker and component inside an existing level, and the tests
 * then cause events and read the lines back. Card tests use CardLevel, enemy tests use EnemyLevel
 * with the setting written to its store before any frame runs. Lines expire with time, so the
 * waits between steps decide which of them can still be read.
 */
#include "CardsFixture.h"

#include "enemy/EnemyFixture.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hf::test
{
namespace
{

// The captions' panel, text and marker in a level, heard from its camera.
struct Captions
{
    SoundCaptions* captions = nullptr;
    GameObject* panel = nullptr;
    Label* text = nullptr;
    UiImage* marker = nullptr;

    // Needs a level whose scene and camera already exist, because the component is given
    // references to both new objects and the camera.
    explicit Captions(LevelFixture& l)
    {
        Scene& s = *l.scene;
        panel = &s.createObject("Captions");
        text = &s.createObject("CaptionText", &panel->transform()).addComponent<Label>();
        GameObject& m = s.createObject("EnemyMarker");
        m.addComponent<RectTransform>();
        marker = &m.addComponent<UiImage>();
        captions = &s.createObject("SoundCaptions").addComponent<SoundCaptions>([&](SoundCaptions& c) {
            c.captionPanel = Ref<GameObject>(panel);
            c.captionText = Ref<Label>(text);
            c.marker = Ref<UiImage>(marker);
            // Directions are taken from the camera, so turning the player turns the marker's angle
            // as well.
            c.listener = Ref<Transform>(l.camera->transform());
        });
    }

    std::vector<std::string> lines() const { return captions->lines(); }
    // Matches part of a line, so tests depend on a phrase and not on the full wording. With no
    // lines it is false.
    bool says(const std::string& part) const
    {
        auto all = lines();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST(SoundCaptions, OnlyTheStoredSettingOneOrTheSwitchTurnsThemOn)
{
    struct Case
    {
        const char* what;
        int stored; // -1: absent
        bool forced, on;
    };
    // Only a stored 1 counts as on: 2 stays off although it is not zero, and the switch wins over
    // a stored 0.
    for (const Case& c : {Case{"absent", -1, false, false}, Case{"0", 0, false, false}, Case{"2", 2, false, false},
                          Case{"1", 1, false, true}, Case{"switch", 0, true, true}})
    {
        SCOPED_TRACE(c.what);
        // A negative number leaves the key out of the store, which is a different case from
        // storing 0.
        CardLevel level(c.stored < 0 ? std::map<std::string, int>{}
                                     : std::map<std::string, int>{{"captions", c.stored}});
        // Static, so every case writes it, false included, before its captions are created.
        SoundCaptions::forceOn = c.forced;
        Captions cap(level.l());
        level.frame();
        // Picking up a coin is the event to be captioned; with captions off it must leave neither
        // a line nor a visible panel.
        level.l().coin("Coin", {0, 0, 0});
        level.l().walkTo({0, 0, 0});
        EXPECT_EQ(cap.captions->enabled(), c.on);
        EXPECT_EQ(cap.says("coin"), c.on);
        EXPECT_EQ(cap.panel->activeSelf(), c.on);
    }
}

TEST(SoundCaptions, AbilitiesStartingAndEndingAndThreeLinesAtMost)
{
    CardLevel level({{"captions", 1}, {"magnetCard", 1}, {"documentCard", 1}, {"invisible", 1}, {"speedUpCard", 1}});
    Captions cap(level.l());
    level.frame();
    level.panel->UseMagnetCard();
    level.frame();
    EXPECT_TRUE(cap.says("coins fly to you"));
    level.panel->UseDocCard();
    level.panel->UseInvisibleCard();
    level.frame();
    EXPECT_TRUE(cap.says("documents revealed"));
    EXPECT_TRUE(cap.says("it cannot see you"));
    level.panel->UseSpeedUpCard();
    level.frames(2);
    EXPECT_TRUE(cap.says("speed-up"));
    // Magnet, documents, invisibility and speed-up make four lines, one more than fits, so the
    // magnet's line is dropped.
    EXPECT_EQ(cap.lines().size(), SoundCaptions::maxLines);
    EXPECT_FALSE(cap.says("coins fly to you")) << "the oldest line gives way";
    EXPECT_EQ(cap.text->text().find("coins fly to you"), std::string::npos);

    // Nothing new happens during this wait, so the last line runs out and the empty panel hides
    // itself.
    level.seconds(SoundCaptions::lineSeconds + 0.1f);
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_FALSE(cap.panel->activeSelf());
    // With the wait above this comes to magnetSeconds + 0.1 since the cards were used, just after
    // the end, while the ending lines are still up.
    level.seconds(MagnetAbility::magnetSeconds - SoundCaptions::lineSeconds);
    EXPECT_TRUE(cap.says("magnet ends"));
    EXPECT_TRUE(cap.says("reveal ends"));
    EXPECT_TRUE(cap.says("speed-up fades"));
    // The waits now add up to invisibleSeconds + 0.1, counted from the same start.
    level.seconds(InvisibleCardManager::invisibleSeconds - MagnetAbility::magnetSeconds);
    EXPECT_TRUE(cap.says("visible again"));
}

TEST(SoundCaptions, TheEnemysStingsAndAMarkerTowardsIt)
{
    EnemyLevel e;
    e.level->rt.addService<Store>().setInt("captions", 1);
    Captions cap(*e.level);
    e.pinEnemy();
    // Too far away to be seen or heard, so there must be neither a line nor a marker.
    e.playerAt(30.0f);
    e.frames(2);
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_FALSE(cap.marker->gameObject().activeSelf());

    // The player faces +z with the enemy 5 m along -x: it is to the left.
    e.playerAt(5.0f);
    e.frame();
    EXPECT_TRUE(cap.says("it has seen you"));
    ASSERT_TRUE(cap.marker->gameObject().activeSelf());
    // Angles are relative to the view: 0 is ahead, negative is left and 180 is behind.
    EXPECT_NEAR(cap.captions->markerAngle(), -90.0f, 1.0f);
    RectTransform* rect = cap.marker->rectTransform();
    // The marker runs on an ellipse about the screen's centre. At -90 degrees it is one full
    // horizontal radius left of 0.5 and has no vertical offset.
    EXPECT_NEAR(rect->anchorMin.x, 0.5f - cap.captions->markerWide.radius.x, 1e-3f);
    EXPECT_NEAR(rect->anchorMin.y, 0.5f, 1e-3f);
    // Behind: one point low in the middle, whichever way the screen is held.
    e.playerAt(5.0f);
    // A yaw of 90 looks along +x, which puts the enemy on the -x side exactly behind.
    e.level->player->transform().setRotation(Quat::euler(0, 90, 0));
    e.frame();
    EXPECT_NEAR(cap.captions->markerAngle(), 180.0f, 1.0f);
    for (bool tall : {false, true})
    {
        const SoundCaptions::MarkerPath& path = tall ? cap.captions->markerTall : cap.captions->markerWide;
        EXPECT_EQ(cap.captions->markerPoint(tall), Vec2(0.5f, path.behindY));
    }
    // Behind and to the left: at the side, no lower than beside the controls.
    e.level->player->transform().setRotation(Quat::euler(0, 45, 0));
    e.frame();
    // The enemy lies at -90 and the view at 45, so the marker is at -90 - 45 = -135.
    EXPECT_NEAR(cap.captions->markerAngle(), -135.0f, 1.0f);
    // This far round, the height is held at the path's lowest value instead of following the
    // ellipse further down.
    EXPECT_NEAR(cap.captions->markerPoint(false).y, cap.captions->markerWide.lowest, 1e-4f);
    e.level->player->transform().setRotation(Quat::identity());

    // At 12 m the enemy gives up the chase, which produces the line and removes the marker.
    e.playerAt(12.0f);
    e.frame();
    EXPECT_TRUE(cap.says("it lost you"));
    EXPECT_FALSE(cap.marker->gameObject().activeSelf()) << "a standing enemy out of a chase is silent";

    // Lets the earlier lines run out, so the next check reads a fresh one.
    e.seconds(SoundCaptions::lineSeconds + 0.1f);
    e.playerAt(1.0f);
    e.frame();
    EXPECT_TRUE(cap.says("it caught you"));
    // Both delays run one after the other: first from the catch to the death, then from the death
    // to the screen.
    e.seconds(NPC_Behave::killDelay + GameManager::deadScreenDelay + 0.1f);
    ASSERT_TRUE(e.level->deadScreen->activeSelf());
    EXPECT_TRUE(cap.lines().empty()) << "nothing over a result screen";
    EXPECT_FALSE(cap.panel->activeSelf());
}

TEST(SoundCaptions, FootstepsWhileAWalkingEnemyIsNear)
{
    // The enemy walks the z axis between -6 and 6 while the player stands at x = 8. They are never
    // closer than 8 m, well over the seeDistance of 2, so footsteps are heard without a chase.
    EnemyLevel e({.bake = true,
                  .enemyAt = {0, 0, -6},
                  .points = {{0, 0, -6}, {0, 0, 6}},
                  .seeDistance = 2.0f,
                  .killDistance = 1.0f,
                  .escapeDistance = 3.0f,
                  .minWaitTime = 0,
                  .maxWaitTime = 1});
    e.level->rt.addService<Store>().setInt("captions", 1);
    Captions cap(*e.level);
    e.level->player->transform().setPosition({8, 0, 0});
    // Steps up to 300 frames, 5 s, and stops on the frame where the line appears, so the checks
    // below see that moment. It gives -1 if the line never comes.
    const int heard = [&] {
        for (int i = 0; i < 5 * 60; ++i, e.frame())
            if (cap.says("footsteps"))
                return i;
        return -1;
    }();
    ASSERT_GE(heard, 0);
    EXPECT_TRUE(cap.marker->gameObject().activeSelf());
    EXPECT_FALSE(e.npc->isChasing);
    // Facing +z with the enemy on the z axis at x = 0: to the left, ahead or behind.
    EXPECT_LT(cap.captions->markerAngle(), 0.0f);

    // 60 m is out of earshot, and within a second both the line and the marker must be gone.
    e.level->player->transform().setPosition({60, 0, 0});
    e.seconds(1.0f);
    EXPECT_FALSE(cap.says("footsteps"));
    EXPECT_FALSE(cap.marker->gameObject().activeSelf());
}

} // namespace
} // namespace hf::test
