// What the cards add to every layout: an outline the reveal paints on each
// document, and a working speed-up on each speed-up pick-up.
#include "cards/ShowDocsManager.h"
#include "cards/SpeedUpItemManager.h"
#include "content/kit/LayoutBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/Outline.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

// Builds a tiny map through the layout builder alone, without the tutorial's scene or services,
// and inspects the pieces it hands back.
TEST(CardPieces, DocumentsCarryTheRevealsOutlineAndSpeedUpsTheirSpeedUp)
{
    // A walled room holding two documents (D) and two speed-ups (S), so a piece built only for the
    // first of its kind would be noticed.
    LayoutResult parsed = parseLevelLayout("cell 2\nmap\n#####\n#PDS#\n#D.S#\n#####\nend\n", "test.txt");
    ASSERT_TRUE(std::holds_alternative<LevelLayout>(parsed));
    const LevelLayout layout = std::get<LevelLayout>(parsed);
    LogCapture log;
    Runtime rt;
    BuiltLayout built;
    // The result is copied out to a local because the builder runs during the scene load.
    rt.scenes().registerScene({"kit", -1, [&](Scene& s) { built = buildLayout(s, layout, nullptr); }});
    rt.scenes().loadSceneNow("kit");
    Scene& scene = *rt.scenes().activeScene();

    const std::vector<GameObject*> books = scene.findGameObjectsWithTag("Book");
    // Asserted, since the loop uses one index for both lists. The parent check also relies on the
    // tag search returning books in the order the documents were built.
    ASSERT_EQ(books.size(), built.documents.size());
    for (size_t i = 0; i < books.size(); ++i)
    {
        EXPECT_EQ(books[i]->transform().parent(), &built.documents[i]->transform()) << "one per document";
        const Outline* o = books[i]->getComponent<Outline>();
        ASSERT_NE(o, nullptr);
        // The outline must begin in the reveal's normal state, in both colour and visibility.
        EXPECT_EQ(o->outlineColor, ShowDocsManager::normalColor);
        EXPECT_EQ(o->visibility, OutlineVisibility::Normal);
    }

    ASSERT_EQ(built.speedUps.size(), 2u);
    for (const Ref<GameObject>& pick : built.speedUps)
    {
        const auto* item = pick->getComponent<SpeedUpItemManager>();
        ASSERT_NE(item, nullptr);
        // Asserted before the checks below follow these references.
        ASSERT_TRUE(item->itemModle && item->vfx && item->speedItemEffect && item->src && item->pickEffectVfx);
        EXPECT_EQ(item->speedItemEffect->gameObject().name(), "Model");
        EXPECT_NE(item->vfx->getComponent<Light>(), nullptr) << "the glow goes out once taken";
        EXPECT_EQ(item->itemModle->getComponent<Light>(), nullptr) << "a light on the shrinking model would stay lit";
        EXPECT_TRUE(item->pickSound && item->speedUpMusic && item->defaultMusicWorld);
    }
    EXPECT_EQ(log.errors(), 0);
}

} // namespace
} // namespace hf::test
