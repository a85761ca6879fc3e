// The level's card panel and ability icons as the level scene builds them:
// the buttons reach the panel's operations by name, the icons count down.
#include "content/cards/LevelCards.h"
#include "cards/CardsInventoryManager.h"
#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SoundCaptions.h"
#include "cards/SpeedUpItemManager.h"
#include "content/kit/Ui.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace hf::test
{
namespace
{

// Joins the two bases so that the runtime can hold the preferences as a service. These tests never
// open a directory for it.
struct Store : RuntimeService, PreferencesStore
{};

struct CardsScene
{
    // Declared first and so destroyed last, after the card pointers. The scene builder below
    // captures this, so a CardsScene must stay where it was constructed.
    Runtime rt;
    Store* store = nullptr;
    LevelCards cards;

    CardsScene()
    {
        // The distance is static and outlives a scene: a test that used the magnet leaves it
        // raised for the next one unless it is set back here.
        MagnetAbility::pickDistance = 1.0f;
        store = &rt.addService<Store>();
        // This only registers the builder; the scene is built by load(). Tests can therefore put
        // card counts in the store first, and cards holds nothing useful until then.
        rt.scenes().registerScene({"cards", -1, [this](Scene& s) {
                                       Scene::Batch batch(s);
                                       RectTransform& canvas = ui::canvas(s, "HUD", 0);
                                       RectTransform& play =
                                           ui::rect(s, "GamePlayPanel", canvas.transform(), ui::fill());
                                       GameObject& camera = s.createObject("Camera");
                                       cards = buildLevelCards(s, {.canvas = &canvas.transform(),
                                                                   .playPanel = &play.transform(),
                                                                   .listener = &camera.transform()});
                                   }});
    }
    void load() { rt.scenes().loadSceneNow("cards"); }
    Scene& scene() { return *rt.scenes().activeScene(); }
    // By name, or by the end of its path ("MagnetIcon/Seconds"), shown or not.
    GameObject& named(const std::string& name)
    {
        // The first match in scene order wins. The added slash makes a path match on whole names,
        // so "MagnetIcon/Seconds" cannot match an object whose parent merely ends in "MagnetIcon".
        for (auto& o : scene().objects())
        {
            const std::string path = objectPath(*o);
            if (o->alive() && (o->name() == name || path.ends_with("/" + name)))
                return *o;
        }
        throw std::runtime_error("no object " + name);
    }
    void press(const std::string& name) { named(name).getComponent<Button>()->press(); }
    std::string text(const std::string& path) { return named(path).getComponent<Label>()->text(); }
    void seconds(float s)
    {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.05 s gives 3 frames and 7.5 s gives 450.
        for (int i = 0, n = int(s * 60.0f + 0.5f); i < n; ++i)
            rt.frame(1.0 / 60.0);
    }
};

TEST(LevelCards, EveryButtonReachesItsOperation)
{
    CardsScene c;
    c.store->setInt("magnetCard", 2);
    c.load();
    c.seconds(0.1f);
    EXPECT_EQ(c.text("MagnetCount"), "2");
    struct Case
    {
        const char* button;
        const char* key;
        int after;
    };
    // The order matters, because the counts carry over from one case to the next. Each reward
    // raises a count from 0 to 1, which the matching use later takes back to 0; the magnet has no
    // reward here and goes from its stored 2 to 1.
    for (const Case& k : {Case{"RewardSpeedUpCard", "speedUpCard", 1}, Case{"RewardDocCard", "documentCard", 1},
                          Case{"RewardInvisibleCard", "invisible", 1}, Case{"UseMagnetCard", "magnetCard", 1},
                          Case{"UseSpeedUpCard", "speedUpCard", 0}, Case{"UseDocCard", "documentCard", 0},
                          Case{"UseInvisibleCard", "invisible", 0}})
    {
        SCOPED_TRACE(k.button);
        c.seconds(0.05f);
        ASSERT_TRUE(c.named(k.button).activeInHierarchy());
        c.press(k.button);
        EXPECT_EQ(c.store->getInt(k.key), k.after);
    }
    c.seconds(0.05f);
    EXPECT_TRUE(c.cards.reveal->isAllDocShowed);
    EXPECT_TRUE(c.cards.invisible->isInvisible);
    EXPECT_EQ(MagnetAbility::pickDistance, MagnetAbility::magnetDistance);
    EXPECT_TRUE(SpeedUpItemManager::isUseTheSpeedCard) << "waits for a running level";
}

TEST(LevelCards, RunningAbilitiesShowTheirSecondsLeft)
{
    CardsScene c;
    c.store->setInt("magnetCard", 1);
    c.load();
    c.seconds(0.1f);
    EXPECT_FALSE(c.named("MagnetIcon").activeSelf());
    c.press("UseMagnetCard");
    c.seconds(0.05f);
    ASSERT_TRUE(c.named("MagnetIcon").activeInHierarchy());
    EXPECT_EQ(c.text("AbilityIcons/MagnetIcon/Seconds"), "15");
    c.seconds(7.5f);
    // The label rounds up: 7.55 s after the press 7.45 s are left, shown as 8. The ring holds the
    // exact share, 7.45 / 15, or about 0.497.
    EXPECT_EQ(c.text("AbilityIcons/MagnetIcon/Seconds"), "8");
    const float fill = c.named("AbilityIcons/MagnetIcon/Ring").getComponent<UiImage>()->fillAmount();
    EXPECT_NEAR(fill, 0.5f, 0.01f);
    // This brings the time since the press to 15.15 s, just past the magnet's fifteen.
    c.seconds(7.6f);
    EXPECT_FALSE(c.named("MagnetIcon").activeSelf());
}

TEST(LevelCards, ThePanelHidesBehindItsButtonAndComesBack)
{
    CardsScene c;
    c.load();
    c.seconds(0.1f);
    ASSERT_TRUE(c.named("CardsPanel").activeSelf());
    EXPECT_FALSE(c.named("ShowCards").activeSelf());
    c.press("HideCards");
    c.seconds(0.5f);
    EXPECT_LT(c.named("CardsPanel").transform().localScale().x, 0.1f) << "shrunk by its animation";
    // The panel is switched off only after its shrinking has played, so it is checked halfway at
    // 0.5 s and again at 1.05 s.
    c.seconds(0.55f);
    EXPECT_FALSE(c.named("CardsPanel").activeSelf());
    ASSERT_TRUE(c.named("ShowCards").activeSelf());
    c.press("ShowCards");
    c.seconds(0.05f);
    EXPECT_TRUE(c.named("CardsPanel").activeSelf());
    // The hiding animation left the scale near zero, so showing the panel has to restore it as
    // well as activate it.
    EXPECT_EQ(c.named("CardsPanel").transform().localScale(), Vec3::one());
}

} // namespace
} // namespace hf::test
