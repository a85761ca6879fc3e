#pragma once
// Moves the framework's "now" in tests that run without a runtime.
#include "framework/core/GameTime.h"

namespace fwtest
{
inline void setNow(float t) { Travane::GameTime::SetManual(t); }
} // namespace fwtest
