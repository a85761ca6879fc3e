#pragma once
// What the shops share: showing or hiding an optional object, and a warning
// shown for 4 s with its sound. A repeated warning starts another 4 s; the
// first to end hides it.
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace hf
{

class Component;
class GameObject;
class UIAudioManager;

namespace shopui
{

void setShown(const Ref<GameObject>& object, bool shown);
// Hides `object` after `seconds` of game time, in a sequence `owner` runs.
void hideLater(Component& owner, const Ref<GameObject>& object, float seconds);
void warn(Component& owner, const Ref<GameObject>& warning, const Ref<UIAudioManager>& audio, const AudioClipRef& clip,
          float seconds = 4.0f);

} // namespace shopui

} // namespace hf
