/*
 * Builds the sandbox interface under a single canvas, from back to front: the crosshair and
 * prompt, the reading panel, the fader and last the pause panel. The order of creation is the
 * order of drawing, so moving a block changes what covers what. The pause menu and its panel need
 * each other and are linked in two steps. The returned pointers let the scene connect its notes to
 * the shared reading panel.
 */
#include "content/sandbox/SandboxHud.h"

#include "content/kit/Ui.h"
#include "content/sandbox/InteractionPrompt.h"
#include "content/sandbox/SandboxSounds.h"
#include "framework/hud/Panel.h"
#include "framework/hud/PauseMenu.h"
#include "framework/hud/UI_ScreenFader.h"
#include "framework/hud/UIManager.h"
#include "framework/player/DesktopBindings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hf::sandbox
{

namespace
{

const Color kPanelBack{0.03f, 0.035f, 0.04f, 0.9f};

// Puts the Panel on the same object as the canvas group it controls. The reading and pause panels
// both come through here, so they share one show sound.
Travane::Panel& addPanel(CanvasGroup& group, Runtime& runtime)
{
    return group.gameObject().addComponent<Travane::Panel>([&](Travane::Panel& p) {
        p.m_CanvasGroup = Ref<CanvasGroup>(&group);
        p.m_ShowAudio = frameworkSound(runtime, "panel");
    });
}

void buildPrompt(Scene& scene, Transform& root)
{
    RectTransform& prompt = ui::rect(scene, "Prompt", root, ui::at({0.5f, 0.5f}, {0, -90}, {900, 120}));
    Label& text = ui::label(scene, "PromptText", prompt.transform(), ui::at({0.5f, 1}, {0, -30}, {900, 60}), "",
                            {.size = 34, .color = ui::kInk, .bold = true});
    // Starts with zero alpha and zero fill, so nothing flashes up before the first
    // InteractionPrompt update, which sets both from the hold progress.
    UiImage& bar = ui::image(scene, "HoldBar", prompt.transform(), ui::at({0.5f, 0}, {0, 25}, {300, 12}),
                             Color(0.95f, 0.8f, 0.3f, 0.0f), 0, false);
    // The fill amount only crops an image of this type; otherwise the bar would be drawn at full
    // width whatever the progress.
    bar.type = ImageType::Filled;
    bar.setFillAmount(0.0f);
    prompt.gameObject().addComponent<InteractionPrompt>([&](InteractionPrompt& p) {
        p.m_Label = Ref<Label>(&text);
        p.m_HoldBar = Ref<UiImage>(&bar);
    });
}

// Lists the bindings in two columns, the left one filled first. The panel is a child of the pause
// panel, so it appears and fades along with it.
void buildHelp(Scene& scene, Transform& pausePanel, Input* input)
{
    CanvasGroup& help = ui::fadingPanel(scene, "HelpPanel", pausePanel, ui::at({0.5f, 0.5f}, {0, 10}, {1060, 500}),
                                        Color(0.08f, 0.085f, 0.09f, 0.95f));
    ui::label(scene, "HelpTitle", help.transform(), ui::at({0.5f, 1}, {0, -40}, {1000, 60}), "CONTROLS",
              {.size = 40, .color = ui::kGold, .bold = true});
    // With no input service there is no map to list, and the panel keeps just its title.
    if (!input)
        return;
    // The interface's own names (pause, wheel, hotbar) join the map here,
    // before the player's input would add them.
    Travane::InstallDesktopBindings(input->map());
    const std::vector<Travane::DesktopBinding> bindings = Travane::DesktopBindings(input->map());
    // Rounds up, so an odd count puts the extra row on the left: 15 bindings give 8 and 7. It is
    // zero only for an empty list, where the loop and its modulo don't run.
    const int perColumn = (int(bindings.size()) + 1) / 2;
    for (int i = 0; i < int(bindings.size()); ++i)
    {
        const float x = i < perColumn ? -255.0f : 255.0f;
        // The row restarts at the top for the second column. With 8 rows per column, binding 8
        // gets 8 % 8 = 0 and y = -100, while binding 7 sits at -100 - 252 = -352. The panel is 500
        // high, which leaves room for about eleven rows in a column.
        const float y = -100.0f - 36.0f * float(i % perColumn);
        ui::label(scene, "Help" + bindings[size_t(i)].name, help.transform(), ui::at({0.5f, 1}, {x, y}, {500, 34}),
                  bindings[size_t(i)].action + ":  " + bindings[size_t(i)].keys,
                  {.size = 22, .align = TextAlign::MiddleLeft, .color = ui::kInk});
    }
}

// Takes the menu as a Ref because the buttons outlive this call. Each handler copies it and tests
// it when clicked, so a click after the menu is gone does nothing.
Travane::Panel& buildPause(Scene& scene, Transform& root, Ref<Travane::PauseMenu> menu)
{
    Runtime& runtime = scene.runtime();
    CanvasGroup& group = ui::fadingPanel(scene, "PausePanel", root, ui::fill(), kPanelBack, 0.0f);
    ui::label(scene, "PauseTitle", group.transform(), ui::at({0.5f, 1}, {0, -110}, {1000, 110}), "PAUSED",
              {.size = 84, .color = ui::kInk, .bold = true});
    ui::button(scene, "ResumeButton", group.transform(), ui::at({0.5f, 0}, {-230, 80}, {400, 90}), "RESUME", [menu] {
        if (menu)
            menu->TogglePause(false);
    });
    ui::button(scene, "QuitButton", group.transform(), ui::at({0.5f, 0}, {230, 80}, {400, 90}), "QUIT", [menu] {
        if (menu)
            menu->Quit();
    });
    buildHelp(scene, group.transform(), runtime.service<Input>());
    return addPanel(group, runtime);
}

} // namespace

SandboxHud buildSandboxHud(Scene& scene)
{
    SandboxHud out;
    RectTransform& canvas = ui::canvas(scene, "FrameworkHud", 10);
    Transform& root = canvas.transform();
    out.root = &canvas.gameObject().addComponent<Travane::UIManager>(
        [&](Travane::UIManager& m) { m.m_Canvas = Ref<Canvas>(canvas.gameObject().getComponent<Canvas>()); });
    ui::image(scene, "Crosshair", root, ui::at({0.5f, 0.5f}, {}, {8, 8}), Color(1, 1, 1, 0.85f),
              ui::roundSprite(canvas.gameObject()), false);
    buildPrompt(scene, root);

    CanvasGroup& reading = ui::fadingPanel(scene, "ReadingPanel", root, ui::at({0.5f, 0.5f}, {0, 40}, {900, 520}),
                                           Color(0.86f, 0.82f, 0.7f, 0.97f), 0.0f);
    out.readingText =
        &ui::label(scene, "ReadingText", reading.transform(), ui::fill(50), "",
                   {.size = 34, .align = TextAlign::UpperLeft, .color = Color(0.15f, 0.12f, 0.1f, 1), .wrap = true});
    // The scene passes this panel and its label to the notes, which fill in the empty text when
    // they are opened.
    out.readingPanel = &addPanel(reading, scene.runtime());

    // Over the world and the prompts, under the pause menu.
    UiImage& fade = ui::image(scene, "ScreenFader", root, ui::fill(), Color(0, 0, 0, 1), 0, false);
    // The image starts as opaque black and hides the world until its alpha is lowered; this hands
    // it to the fader.
    fade.gameObject().addComponent<Travane::UI_ScreenFader>(
        [&](Travane::UI_ScreenFader& f) { f.m_Image = Ref<UiImage>(&fade); });
    // The menu comes first because the buttons in buildPause capture it. Its panel can be set only
    // afterwards, once buildPause has returned it.
    out.pause = &canvas.gameObject().addComponent<Travane::PauseMenu>();
    Travane::Panel& pausePanel = buildPause(scene, root, Ref<Travane::PauseMenu>(out.pause));
    out.pause->m_Panel = Ref<Travane::Panel>(&pausePanel);

    return out;
}

} // namespace hf::sandbox
