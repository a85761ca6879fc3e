/*
 * Builds the canvas that covers a scene when the connection is lost, and returns the manager that
 * runs it. The manager and its sound source sit on the canvas object, while everything visible
 * hangs under the shade, which alone is switched off at the start. The buttons name their
 * operations as text, Reconnect and QuitApp, with the canvas object as target.
 */
#include "content/ads/ConnectionLostPanel.h"

#include "content/kit/Pieces.h"
#include "content/kit/Ui.h"
#include "content/sounds/GameSounds.h"
#include "frontend/ConnectionLostManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hf
{

namespace
{
// Above the scene's own canvases, below the ad screen.
constexpr int kGuardCanvasOrder = 900;
// Fits the narrowest canvas a phone gives (about 1080 units across upright).
constexpr float kBoxWidth = 940.0f;
// The buttons stand on the lower edge and reach from 70 to 180 units above it, while the text
// hangs from the middle; a lower box brings the two together.
constexpr float kBoxHeight = 560.0f;
} // namespace

ConnectionLostManager& addConnectionLostGuard(Scene& s)
{
    // Lives until the function returns, so the late setting of internetLostUI still falls inside
    // the batch.
    Scene::Batch batch(s);
    RectTransform& canvas = ui::canvas(s, "ConnectionLostCanvas", kGuardCanvasOrder);
    GameObject& holder = canvas.gameObject();
    AudioSource& source = kit::sound(holder, {});
    ConnectionLostManager& manager = holder.addComponent<ConnectionLostManager>([&](ConnectionLostManager& m) {
        m.src = Ref<AudioSource>(source);
        m.lostConnection = gameSound(s.runtime(), "connection_lost");
    });

    UiImage& shade = ui::panel(s, "ConnectionLostPanel", canvas.transform(), ui::fill(), Color(0, 0, 0, 0.78f));
    UiImage& box = ui::panel(s, "ConnectionLostBox", shade.transform(),
                             ui::at({0.5f, 0.5f}, {}, {kBoxWidth, kBoxHeight}), Color(0.09f, 0.08f, 0.08f, 0.97f));
    Transform& b = box.transform();
    ui::image(s, "Strip", b, ui::at({0.5f, 1}, {}, {kBoxWidth, 10}, {0.5f, 1}), ui::kBlood, 0, false);
    ui::label(s, "ConnectionLostTitle", b, ui::at({0.5f, 1}, {0, -90}, {kBoxWidth - 60, 90}), "NO CONNECTION",
              {.size = 64, .color = ui::kInk, .bold = true});
    ui::label(s, "ConnectionLostText", b, ui::at({0.5f, 0.5f}, {0, 40}, {kBoxWidth - 100, 130}),
              "The game needs the network. Check your connection, then try again.",
              {.size = 38, .color = ui::kDim, .wrap = true});
    const ui::ButtonStyle style{.text = {.size = 40, .color = ui::kButtonInk, .bold = true}};
    // The two buttons mirror each other: centres at -215 and 215 with a width of 400 leave a gap
    // of 30 between them.
    ui::button(s, "TryAgainButton", b, ui::at({0.5f, 0}, {-215, 70}, {400, 110}, {0.5f, 0}), "TRY AGAIN", holder,
               "Reconnect", style);
    ui::button(s, "QuitButton", b, ui::at({0.5f, 0}, {215, 70}, {400, 110}, {0.5f, 0}), "QUIT", holder, "QuitApp",
               {.back = ui::kBlood, .text = style.text});
    manager.internetLostUI = Ref<GameObject>(shade.gameObject());
    shade.gameObject().setActive(false);
    return manager;
}

} // namespace hf
