/*
 * Keeps a process-wide list of live contexts whose last entry is the running one. Construction and
 * each beginFrame move a context to the end; destruction removes it, which makes the one that ran
 * before it last again. Now() prefers a manual time over the runtime's clock.
 */
#include "framework/core/FrameworkContext.h"

#include "framework/items/ItemDatabase.h"
#include "framework/player/MaterialChanger.h"

#include <algorithm>
#include <vector>

namespace Travane
{
namespace
{
// Every live context, the running one last. Contexts add and remove
// themselves, so no entry can outlive its context.
std::vector<FrameworkContext*>& Live()
{
    static std::vector<FrameworkContext*> live;
    return live;
}

void Forget(FrameworkContext* context)
{
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), context), live.end());
}
} // namespace

FrameworkContext::FrameworkContext(hf::Runtime& runtime) : m_Runtime(&runtime) { MakeRunning(); }

FrameworkContext::FrameworkContext() : m_ManualTime(0.0f) { MakeRunning(); }

FrameworkContext::~FrameworkContext() { Forget(this); }

FrameworkContext& FrameworkContext::Of(hf::Runtime& runtime)
{
    if (FrameworkContext* context = runtime.service<FrameworkContext>())
        return *context;
    return runtime.addService<FrameworkContext>(runtime);
}

FrameworkContext* FrameworkContext::Running()
{
    auto& live = Live();
    return live.empty() ? nullptr : live.back();
}

void FrameworkContext::MakeRunning()
{
    auto& live = Live();
    if (!live.empty() && live.back() == this)
        return;
    // Removing the old entry first keeps one per context: with A, B, C listed, A beginning a frame
    // gives B, C, A.
    Forget(this);
    live.push_back(this);
}

float FrameworkContext::Now() const
{
    // A context with neither manual time nor runtime reads 0.
    if (m_ManualTime || !m_Runtime)
        return m_ManualTime.value_or(0.0f);
    return m_Runtime->clock().time();
}

void ResetProcessStatics()
{
    ItemDatabase::SetInstance(nullptr);
    MaterialChanger::ClearSharedMaterials();
}

} // namespace Travane
