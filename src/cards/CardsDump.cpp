/*
 * Turns the state of the ability cards into JSON for the runtime's state dump. installCardsDump()
 * registers a callback with the DumpRegistry; when the callback runs, dumpCardsState() looks up
 * the components in the active scene and passes each to a small helper that builds its object.
 * Nothing is cached between dumps.
 */
#include "cards/CardsDump.h"

#include "cards/CardsInventoryManager.h"
#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SoundCaptions.h"
#include "cards/SpeedUpItemManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateDump.h"
#include "platform/render/Outline.h"
#include "platform/ui/UiImage.h"

#include <nlohmann/json.hpp>

namespace hf
{

namespace
{

// Accepts a null scene, so a dump taken with no active scene still gets through every lookup.
template <class T>
T* find(const Scene* scene)
{
    return scene ? scene->findObjectOfType<T>(true) : nullptr;
}

nlohmann::json inventory(const CardsInventoryManager* c)
{
    // Returning nullptr yields a JSON null, which keeps the key present in the dump.
    if (!c)
        return nullptr;
    return {{"speedUpCardCount", c->speedUpCardCount},
            {"magnetCount", c->magnetCount},
            {"docCount", c->docCount},
            {"invisibleCount", c->invisibleCount}};
}

nlohmann::json speedUp(const Scene* scene)
{
    // The flags are statics and need no scene; the time left is looked up in the scene and is 0
    // without one.
    return {{"isSpeedUp", SpeedUpItemManager::isSpeedUp},
            {"isUseTheSpeedCard", SpeedUpItemManager::isUseTheSpeedCard},
            {"secondsLeft", dumpFloat(scene ? SpeedUpItemManager::secondsLeftIn(*scene) : 0.0f)}};
}

nlohmann::json magnet(const MagnetAbility* m)
{
    // Reads the statics even when m is null; only the time left needs the component.
    return {{"isMagnet", MagnetAbility::isMagnet},
            {"pickDistance", dumpFloat(MagnetAbility::pickDistance)},
            {"running", MagnetAbility::running()},
            {"secondsLeft", dumpFloat(m ? m->secondsLeft() : 0.0f)}};
}

nlohmann::json reveal(const ShowDocsManager* d)
{
    if (!d)
        return nullptr;
    int outlined = 0;
    // Counts the references that are set, so outlined can be lower than the number of docs.
    for (const Ref<Outline>& o : d->docsOutline)
        outlined += o ? 1 : 0;
    return {{"isAllDocShowed", d->isAllDocShowed},
            {"secondsLeft", dumpFloat(d->secondsLeft())},
            {"docs", d->docs.size()},
            {"outlined", outlined}};
}

nlohmann::json invisibility(const InvisibleCardManager* i)
{
    if (!i)
        return nullptr;
    return {{"isInvisible", i->isInvisible}, {"secondsLeft", dumpFloat(i->secondsLeft())}};
}

nlohmann::json captions(const SoundCaptions* c)
{
    if (!c)
        return nullptr;
    // The marker counts as shown only if it exists and it and its parents are active.
    const bool marker = c->marker && c->marker->gameObject().activeInHierarchy();
    return {{"enabled", c->enabled()},
            {"lines", c->lines()},
            {"marker", marker},
            {"markerAngle", marker ? dumpFloat(c->markerAngle()) : nlohmann::json(nullptr)}};
}

// Marks a runtime whose dump already has the cards.
class CardsDumpInstalled : public RuntimeService
{};

} // namespace

void dumpCardsState(Runtime& runtime, nlohmann::json& state)
{
    // Looked up on every dump, so the result follows scene changes made after installation.
    const Scene* scene = runtime.scenes().activeScene();
    state["CardsInventoryManager"] = inventory(find<CardsInventoryManager>(scene));
    state["SpeedUpItemManager"] = speedUp(scene);
    state["MagnetAbility"] = magnet(find<MagnetAbility>(scene));
    state["ShowDocsManager"] = reveal(find<ShowDocsManager>(scene));
    state["InvisibleCardManager"] = invisibility(find<InvisibleCardManager>(scene));
    state["SoundCaptions"] = captions(find<SoundCaptions>(scene));
}

void installCardsDump(Runtime& runtime)
{
    auto* registry = runtime.service<DumpRegistry>();
    // The marker service makes a second call do nothing; otherwise the contributor would be
    // registered twice.
    if (!registry || runtime.service<CardsDumpInstalled>())
        return;
    runtime.addService<CardsDumpInstalled>();
    // The callback keeps this pointer, so the runtime must outlive any dump that uses it.
    Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) { dumpCardsState(*rt, state); });
}

} // namespace hf
