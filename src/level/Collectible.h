#pragma once
// What documents and coins share: the drift towards the player within
// MagnetAbility::pickDistance, the single pick-up trigger and the shared
// pick-up flash.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{

class AudioSource;
class GamePlayUI;
class Transform;

namespace collectible
{

// Seconds the shared flash stays on after a pick-up (cut short by an
// earlier pick-up's hide, since the flash is one object).
constexpr float kFlashSeconds = 0.35f;
constexpr float kDriftSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.1f;
constexpr float kRemoveAfterSeconds = 4.0f;

// The level's HUD: the one set on the item, else the one on "GamePlayUIManager".
Ref<GamePlayUI> findHud(Component& item, const Ref<GamePlayUI>& configured);
// Starts a drift tween of `item` to the player's position of this frame when
// within the pick distance; called every frame, earlier drifts go on. Each
// tween takes its start value in the frame it first runs, after the older
// ones wrote theirs, so the item closes in on where the player is now.
void driftTowards(Transform& item, const Ref<Transform>& player);
// Whether a contact may pick the item: the level runs, the trigger is
// unused, the model is shown and the collider is the player's.
bool mayPick(bool once, const Ref<GameObject>& model, const GameObject& other);
void shrink(const Ref<GameObject>& model);
void playOnce(const Ref<AudioSource>& source, const AudioClipRef& clip);
Sequence OffPickEffect(Ref<GameObject> flash);

} // namespace collectible

} // namespace hf
