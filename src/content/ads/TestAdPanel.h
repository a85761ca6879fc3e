#pragma once
// The test network's ad as the game draws it: a full-screen panel with a
// "TEST AD" label, the format, a countdown and, once it has run out, a close
// control. Pressing the ad counts as a click. It reads the network every
// frame, so it shows whichever scene is loaded; it lives in the scene kept
// across loads.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class AdTestNetwork;
class GameObject;
class Label;
class Runtime;

class TestAdPanel : public Component
{
    HF_COMPONENT(TestAdPanel)
public:
    Ref<GameObject> screen;
    Ref<Label> format;
    Ref<Label> countdown;
    Ref<GameObject> closeButton;

    void CloseAd();
    void ClickAd();

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    AdTestNetwork* network() const;
};

// Once per runtime, in its persistent scene; nothing when the SDK's network
// is not the test network.
void buildTestAdPanel(Runtime& runtime);

} // namespace hf
