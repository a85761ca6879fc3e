#pragma once
// The runtime owns the main loop. One frame, in order:
//   1. services: beginFrame (input, scripted events)
//   2. pending start() calls
//   3. physics steps due by accumulated game time, each:
//        start() calls, fixedUpdate(), scene systems' fixedStep (simulate,
//        contacts), sequences waiting for the step
//   4. start() calls, update()
//   5. sequences waiting for a frame or for time, then due Invoke calls
//   6. scene systems' afterUpdate (animation, agents)
//   7. lateUpdate(), scene systems' afterLateUpdate
//   8. services: render
//   9. sequences waiting for the end of the frame
//  10. delayed destructions that fell due, then destruction of everything
//      destroyed this frame (onDisable, onDestroy, memory)
//  11. a pending scene load; services: endFrame (store flush, audio)
// Within a phase, components run in creation order.
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Sequence.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace hf
{

// Process-level facility (input, audio device, renderer, store).
class RuntimeService
{
public:
    virtual ~RuntimeService() = default;
    virtual void beginFrame() {}
    virtual void render() {}
    virtual void endFrame() {}
    virtual void onQuit() {}
};

struct RuntimeConfig
{
    bool headless = true;
    uint64_t seed = 0;
    bool touchMode = false;
    std::string dataDir; // empty: the user's data directory
};

class Runtime
{
public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const RuntimeConfig& config() const { return config_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    SceneManager& scenes() { return *scenes_; }
    SequenceScheduler& sequences() { return sequences_; }

    // Services are owned by the runtime, run in the order they were added
    // and shut down in reverse. The one way to reach one is service<T>(),
    // where T is its class or any interface it derives from
    // (service<PreferencesStore>() finds the runner's PreferencesService,
    // service<InputSink>() the input service); the first that is a T wins.
    template <class T, class... Args>
    T& addService(Args&&... args)
    {
        return adoptService(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // For a service that must be built (and may be refused) before the
    // runtime takes it: a display backend that fails to open.
    template <class T>
    T& adoptService(std::unique_ptr<T> owned)
    {
        static_assert(std::is_base_of_v<RuntimeService, T>);
        T& ref = *owned;
        services_.push_back({typeid(T), std::move(owned)});
        return ref;
    }
    template <class T>
    T* service() const
    {
        // The exact class is checked first only because it is cheaper.
        if constexpr (std::is_base_of_v<RuntimeService, T>)
            for (auto& s : services_)
                if (s.type == typeid(T))
                    return static_cast<T*>(s.service.get());
        for (auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.service.get()))
                return t;
        return nullptr;
    }

    // Runs one frame of the given real duration.
    void frame(double unscaledDelta);
    void requestQuit() { quitRequested_ = true; }
    // Stops the run as a failure (a scene that cannot be built); the runner
    // exits non-zero with the reason.
    void requestQuit(std::string failure)
    {
        quitRequested_ = true;
        if (failure_.empty())
            failure_ = std::move(failure);
    }
    bool quitRequested() const { return quitRequested_; }
    const std::string& failure() const { return failure_; }
    // Sends onApplicationQuit to every component and shuts services down.
    void shutdown();

    // Scheduling (used by GameObject, Component and Scene).
    void registerComponent(Component& c);
    void queueStart(Component& c);
    void queueDestroy(GameObject& o, float delay);
    void queueDestroy(Component& c, float delay);
    void addInvoke(Component& owner, std::string method, float delay, float repeat);
    void cancelInvokes(const Component& owner, std::string_view method);
    void cancelInvokes(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view method) const;
    bool isInvoking(const Component& owner) const;
    void retireComponent(Component& c);
    uint64_t nextInstanceId() { return ++lastInstanceId_; }
    size_t componentCount() const { return live_; }

    // Phases, public for tests that drive a frame piecemeal.
    void runStarts();
    void runFixedStep();
    void runUpdate();
    void runLateUpdate();
    void runInvokes();
    void flushDestroyed();

private:
    void runPhase(std::vector<Component*>& list, void (Component::*fn)());
    void markDestroyed(GameObject& o, bool isRoot);
    void retire(GameObject& o);
    void forgetDestroyed();
    void collectDestroyed(GameObject& o, std::vector<GameObject*>& out);

    RuntimeConfig config_;
    Clock clock_;
    SequenceScheduler sequences_{clock_};
    std::unique_ptr<SceneManager> scenes_;
    struct ServiceEntry
    {
        std::type_index type;
        std::unique_ptr<RuntimeService> service;
    };
    std::vector<ServiceEntry> services_;

    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Ref<Component>> startQueue_;
    struct DelayedDestroy
    {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    struct Invocation
    {
        Component* owner;
        std::string method;
        double due;
        double repeat;
        uint64_t armedFrame;
        bool cancelled;
    };
    std::vector<Invocation> invokes_;
    size_t live_ = 0;
    uint64_t lastInstanceId_ = 0;
    bool quitRequested_ = false;
    std::string failure_;
    bool shutDown_ = false;
};

} // namespace hf
