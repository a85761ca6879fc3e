#pragma once
// Feeds the collider and navigation-mesh lines of every loaded scene into
// the renderer's debug lines while they are switched on (F4). Lives in the
// app because it joins two engine facilities that do not know each other.
#include "platform/core/Runtime.h"

namespace hf
{

class DebugDrawBridge : public RuntimeService
{
public:
    explicit DebugDrawBridge(Runtime& runtime) : runtime_(runtime) {}
    void render() override;

private:
    Runtime& runtime_;
};

} // namespace hf
