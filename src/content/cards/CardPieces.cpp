/*
 * Adds ready-set components to models and pick-ups that a layout has already made: an outline for
 * a document, and an outline, a sound source and a SpeedUpItemManager for a speed-up.
 */
#include "content/cards/CardPieces.h"

#include "cards/ShowDocsManager.h"
#include "cards/SpeedUpItemManager.h"
#include "content/kit/Pieces.h"
#include "content/sounds/CardSounds.h"
#include "content/sounds/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Outline.h"

namespace hf
{

namespace
{

constexpr float kOutlineWidth = 3.0f;

} // namespace

void addRevealOutline(GameObject& documentModel)
{
    documentModel.setTag("Book");
    documentModel.addComponent<Outline>([](Outline& o) {
        o.outlineColor = ShowDocsManager::normalColor;
        o.outlineWidth = kOutlineWidth;
        o.visibility = OutlineVisibility::Normal;
    });
}

void addSpeedUpPickUp(GameObject& pickUp, GameObject& model, GameObject& idle, TemplateRef burst)
{
    Runtime& rt = pickUp.scene().runtime();
    // Only the width is set; colour and visibility stay at the component's defaults, unlike a
    // document's outline.
    Outline& outline = model.addComponent<Outline>([](Outline& o) { o.outlineWidth = kOutlineWidth; });
    // The source gets no clip of its own, since the manager below is handed the sounds.
    AudioSource& src = kit::sound(pickUp, {.clip = {}, .group = "SFX"});
    pickUp.addComponent<SpeedUpItemManager>([&](SpeedUpItemManager& u) {
        u.itemModle = Ref<GameObject>(model);
        u.src = Ref<AudioSource>(src);
        u.pickSound = cardSound(rt, "pickup_speedup");
        u.speedItemEffect = Ref<Outline>(outline);
        // Moved out of the parameter, so the lambda may run only once.
        u.pickEffectVfx = std::move(burst);
        u.vfx = Ref<GameObject>(idle);
        u.defaultMusicWorld = gameSound(rt, "music_world");
        u.speedUpMusic = cardSound(rt, "music_speedup");
    });
}

} // namespace hf
