// The loading scene: a picture, the tap prompt, then the loading bar and a
// hint over a dark band while the next scene loads.
#include "content/frontend/LoadingPictures.h"
#include "content/kit/AssetRoot.h"
#include "content/kit/Ui.h"
#include "content/Scenes.h"
#include "frontend/FrontendTexts.h"
#include "frontend/LoadingManager.h"
#include "frontend/LoadingRandomHints.h"
#include "frontend/LoadingRandomImg.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

namespace hf
{

using namespace ui;

namespace
{

// Across the bottom of the screen, `height` tall, its centre `y` up.
Place bottomBand(float y, float height) { return Place{{0, 0}, {1, 0}, {0, y}, {0, height}, {0.5f, 0.5f}}; }

// Returns its argument, so an object can be hidden in the expression that creates it.
GameObject& hidden(GameObject& o)
{
    o.setActive(false);
    return o;
}

} // namespace

// Builds the widgets first and the manager last, because the manager's components are given Refs
// to widgets that must already exist.
void buildLoadingScene(Scene& scene)
{
    // Declared first, so it lives until the function returns and spans every object made here.
    Scene::Batch batch(scene);
    scene.createObject("LoadingCamera").addComponent<Camera>([](Camera& c) { c.backgroundColor = Color(0, 0, 0, 1); });
    RectTransform& root = canvas(scene, "LoadingCanvas", 0);
    Transform& c = root.transform();

    panel(scene, "Backdrop", c, fill(), Color(0, 0, 0, 1));
    UiImage& picture =
        image(scene, "LoadingImage", c, at({0.5f, 0.5f}, {0, 60}, {1920, 1080}), Color::white(), 0, false);
    label(scene, "LoadingTitle", c, at({0.5f, 1}, {0, -70}, {900, 90}), "HUSHFALL",
          {.size = 64.0f, .color = kInk, .bold = true});

    GameObject& prompt = label(scene, "TapAnyKey", c, bottomBand(150, 80), "TAP TO CONTINUE",
                               {.size = 52.0f, .color = kInk, .bold = true})
                             .gameObject();

    // The band reaches from 20 to 320 above the bottom edge. It is made before the hint and the
    // loading row, which lie over it.
    GameObject& hintBack =
        hidden(panel(scene, "HintBackground", c, bottomBand(170, 300), Color(0, 0, 0, 0.78f)).gameObject());
    // The band is only a backing for text, so it is kept from catching taps.
    hintBack.getComponent<UiImage>()->raycastTarget = false;
    Label& hint = label(scene, "HintText", c, at({0.5f, 0}, {0, 210}, {980, 170}), "",
                        {.size = 38.0f, .color = kInk, .wrap = true});
    hidden(hint.gameObject());

    // The caption and the bar are children of this row, so switching the row switches both. They
    // are pinned to opposite ends: 260 + 620 leaves a gap of 20 in its 900.
    GameObject& loading = hidden(rect(scene, "LoadingIcon", c, at({0.5f, 0}, {0, 70}, {900, 60})).gameObject());
    label(scene, "LoadingText", loading.transform(), at({0, 0.5f}, {0, 0}, {260, 50}, {0, 0.5f}), "LOADING",
          {.size = 34.0f, .align = TextAlign::MiddleLeft, .color = kDim});
    Slider& bar =
        ui::bar(scene, "LoadingBar", loading.transform(), at({1, 0.5f}, {0, 0}, {620, 22}, {1, 0.5f}), kBlood);

    const HintList hints = readHints(assetPath(scene.runtime(), "hints.txt"));
    GameObject& manager = scene.createObject("LoadingManager");
    // Of the four objects handed over, only the prompt starts visible; the loading row, the hint
    // and its band start hidden.
    manager.addComponent<LoadingManager>([&](LoadingManager& m) {
        m.tapanyKeyObj = Ref<GameObject>(prompt);
        m.loadingIcon = Ref<GameObject>(loading);
        m.hintText = Ref<GameObject>(hint.gameObject());
        m.hintBgText = Ref<GameObject>(hintBack);
        m.progressBar = Ref<Slider>(bar);
    });
    // Works on the label of the same object that LoadingManager holds as its hintText, so one
    // fills the text of what the other holds.
    manager.addComponent<LoadingRandomHints>([&](LoadingRandomHints& h) {
        h.hintText = Ref<Label>(hint);
        h.hints = hints.hints;
    });
    manager.addComponent<LoadingRandomImg>([&](LoadingRandomImg& r) {
        r.loadingImg = Ref<UiImage>(picture);
        // The manager is the owner, so the textures' SpriteRelease goes on this same object and
        // they are kept as long as it is. With no display the list gets four zero ids, as many as
        // there are painted pictures.
        r.imgs = loadingPictures(manager);
        // Without a display there is nothing to draw, but the draw still happens.
        if (r.imgs.empty())
            r.imgs.assign(4, 0);
    });
}

} // namespace hf
