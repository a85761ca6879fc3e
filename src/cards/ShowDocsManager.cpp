/*
 * Gathers the level's books and their outlines, then recolours those outlines for a timed reveal.
 * update() does the gathering in its first frame after the level reports its items collected; a
 * later ShowAllDocPlaces() paints the cached outlines and starts HideAllDocs(), which paints them
 * back. docs and docsOutline run in parallel, one index per book.
 */
#include "cards/ShowDocsManager.h"

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Outline.h"

namespace hf
{

void ShowDocsManager::awake()
{
    registerMethod("ShowAllDocPlaces", [this] { ShowAllDocPlaces(); });
}

void ShowDocsManager::update()
{
    if (!isCollectedDocsOutline)
    {
        GameManager* level = GameManager::instance.get();
        // Until the level is ready this return also skips the O key below.
        if (!level || !level->isCollectItems)
            return;
        docs.clear();
        for (GameObject* book : scene().findGameObjectsWithTag("Book"))
            docs.emplace_back(book);
        // Empty entries keep both vectors the same length, so index i is valid in either.
        docsOutline.assign(docs.size(), {});
        isCollectedDocsOutline = true;
    }
    if (!once)
    {
        // A book destroyed since the gathering, or one without an Outline, leaves an empty entry,
        // which paint() skips.
        for (size_t i = 0; i < docs.size(); ++i)
            if (GameObject* book = docs[i].get())
                docsOutline[i] = Ref<Outline>(book->getComponent<Outline>());
        once = true;
    }
    if (const Input* input = runtime().service<Input>(); input && input->getKeyDown(KeyCode::O))
        ShowAllDocPlaces();
}

void ShowDocsManager::ShowAllDocPlaces()
{
    paint(revealColor, true);
    if (showDocCardIcon)
        showDocCardIcon->setActive(true);
    playOnce(showSound);
    isAllDocShowed = true;
    timer_.started(time().timeAsDouble(), revealSeconds);
    startSequence(HideAllDocs(), "HideAllDocs");
}

float ShowDocsManager::secondsLeft() const { return isAllDocShowed ? timer_.secondsLeft(time().timeAsDouble()) : 0.0f; }

Sequence ShowDocsManager::HideAllDocs()
{
    co_await Wait(revealSeconds);
    timer_.ended();
    paint(normalColor, false);
    playOnce(hideSound);
    if (showDocCardIcon)
        showDocCardIcon->setActive(false);
    isAllDocShowed = false;
}

void ShowDocsManager::paint(Color color, bool onTop)
{
    for (const Ref<Outline>& entry : docsOutline)
        if (Outline* outline = entry.get())
        {
            outline->outlineColor = color;
            outline->visibility = onTop ? OutlineVisibility::AlwaysOnTop : OutlineVisibility::Normal;
        }
}

void ShowDocsManager::playOnce(const AudioClipRef& clip)
{
    // A missing source, an unset clip or a disabled source means silence; the reveal itself goes
    // on.
    if (AudioSource* s = src.get(); s && clip && s->isActiveAndEnabled())
        s->playOneShot(clip);
}

} // namespace hf
