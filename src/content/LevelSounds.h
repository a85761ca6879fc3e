#pragma once
// The synthesised sounds a level uses, from the audio service's catalogue.
// Without an audio service (tests, tools) every clip is none and the
// sources stay silent.
#include "platform/audio/AudioClip.h"

#include <string_view>

namespace hf
{

class Runtime;

AudioClipRef levelSound(Runtime& runtime, std::string_view name);

} // namespace hf
