#include "framework/core/GameTime.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Travane
{
namespace
{
struct Binding
{
    hf::Ref<const hf::Component> source;
    float last = 0.0f;
};

Binding& Bound()
{
    static Binding b;
    return b;
}
} // namespace

float Now()
{
    Binding& b = Bound();
    if (const hf::Component* c = b.source.get())
        b.last = c->time().time();
    return b.last;
}

void GameTime::Bind(const hf::Component& component) { Bound().source = hf::Ref<const hf::Component>(&component); }

hf::Runtime* GameTime::BoundRuntime()
{
    const hf::Component* c = Bound().source.get();
    return c ? &c->runtime() : nullptr;
}

void GameTime::SetManual(float seconds)
{
    Bound().source = nullptr;
    Bound().last = seconds;
}

} // namespace Travane
