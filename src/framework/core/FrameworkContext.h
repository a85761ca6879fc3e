#pragma once
// The framework's share of one runtime: its clock and its scene-wide single
// instances (GameManager, AudioUtils, PoolingManager, ...).
//
// A component reaches the context of its own runtime:
//     FrameworkContext::Of(*this).Now()
//     FrameworkContext::Of(*this).Find<PoolingManager>()
// Code without a component (the event primitives, SoundPlayer) uses the
// context of the runtime running the frame, FrameworkContext::Running(), or
// simply Travane::Now().
//
// "Running" is the context whose runtime began a frame most recently (or
// which was created since); a runtime being destroyed hands it back to the
// one running before. No component's lifetime is involved, so destroying an
// entity cannot stop the clock.
#include "framework/core/GameTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

#include <optional>
#include <typeindex>
#include <unordered_map>

namespace Travane
{

class FrameworkContext : public hf::RuntimeService
{
public:
    explicit FrameworkContext(hf::Runtime& runtime);
    // No runtime: a clock that reads what SetManualTime gave it (tests and
    // tools that use the event primitives on their own).
    FrameworkContext();
    ~FrameworkContext() override;
    FrameworkContext(const FrameworkContext&) = delete;
    FrameworkContext& operator=(const FrameworkContext&) = delete;

    // The context of that runtime, attached on first use.
    static FrameworkContext& Of(hf::Runtime& runtime);
    static FrameworkContext& Of(const hf::Component& component) { return Of(component.runtime()); }
    // The context of the runtime running the frame; none when no context lives.
    static FrameworkContext* Running();

    hf::Runtime* Runtime() const { return m_Runtime; }

    // Seconds of game time since the game started (scaled: stands still while
    // the time scale is 0). In a physics step, the step's time.
    float Now() const;
    // Reads `seconds` from now on instead of the runtime's clock.
    void SetManualTime(float seconds) { m_ManualTime = seconds; }
    void FollowRuntimeClock() { m_ManualTime.reset(); }

    // The single instance of T in this runtime's scenes (inactive objects
    // too): looked up on first use and again whenever the cached one was
    // destroyed. None while the scenes hold no T.
    template <class T>
    T* Find()
    {
        return Handle<T>().get();
    }
    // A weak handle to it, absent from the moment the instance is destroyed.
    template <class T>
    hf::Ref<T> Handle()
    {
        static_assert(std::is_base_of_v<hf::Component, T>, "single instances are components");
        hf::Ref<hf::Component>& cached = m_Instances[typeid(T)];
        if (!cached)
            cached = hf::Ref<hf::Component>(FindInScenes<T>());
        return hf::Ref<T>(static_cast<T*>(cached.get()));
    }

    void beginFrame() override { MakeRunning(); }

private:
    template <class T>
    T* FindInScenes() const
    {
        T* found = nullptr;
        if (m_Runtime)
            m_Runtime->scenes().forEachScene([&](hf::Scene& scene) {
                if (!found)
                    found = scene.findObjectOfType<T>(true);
            });
        return found;
    }
    void MakeRunning();

    hf::Runtime* m_Runtime = nullptr;
    std::optional<float> m_ManualTime;
    std::unordered_map<std::type_index, hf::Ref<hf::Component>> m_Instances;
};

// Resets the framework's process-wide state: the loaded item database is
// forgotten (the next use loads it again from the resource directory, which
// is kept). Live contexts belong to their runtimes and are left alone.
void ResetProcessStatics();

} // namespace Travane
