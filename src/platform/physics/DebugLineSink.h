#pragma once
// Receiver of debug wire lines (collider outlines, the navigation mesh); the
// renderer implements it and draws what it is handed on a debug key.
#include "platform/core/Math.h"

namespace hf
{

class DebugLineSink
{
public:
    virtual ~DebugLineSink() = default;
    virtual void line(Vec3 a, Vec3 b, Color c) = 0;
};

} // namespace hf
