/*
 * Builds a level's intro in one pass and hands its parts to a ShotlineWorldManager. buildTour
 * makes the manager's object first, because the buttons name it as their target, and adds the
 * manager component last, when the camera brain, labels, panels and sources it refers to exist.
 * buildStartPanel writes the panel's entries into the shared TourObjects, which the manager's
 * setup then reads, so it has to run before that. The countdown disc is left inactive; activating
 * it restarts CountdownDisplay, which works out its number from elapsed time on each update.
 */
#include "content/TourTemplate.h"

#include "content/kit/Pieces.h"
#include "content/kit/Ui.h"
#include "content/sounds/GameSounds.h"
#include "level/ShotlineWorldManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Light.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hf
{

namespace
{

// The countdown's face: "3", "2", "1", then "GO!" for the last second, each
// number popping in with a beep. Restarts whenever it is shown.
class CountdownDisplay : public Component
{
    HF_COMPONENT(CountdownDisplay)
public:
    Ref<Label> label;
    // The whole run in seconds, "GO!" included: 4 counts from 3, 5 would count from 4.
    float duration = 4.0f;
    float baseSize = 220.0f;
    Ref<AudioSource> source;
    AudioClipRef beep;
    AudioClipRef go;

    void onEnable() override
    {
        // With shown_ at -1, a value show() can't compute, the first number counts as new and
        // beeps even if the last run ended on the same one. Calling show() here puts the number up
        // without waiting for an update.
        elapsed_ = 0.0f;
        shown_ = -1;
        show();
    }
    void update() override
    {
        elapsed_ += time().deltaTime();
        show();
    }

private:
    void show()
    {
        // Without a label nothing happens, not even the beeps, and shown_ keeps its value.
        Label* l = label.get();
        if (!l)
            return;
        // The last second belongs to "GO!", so it is taken off first. With duration 4, elapsed 0.5
        // leaves 2.5 and shows 3; elapsed 2.2 leaves 0.8 and shows 1; from 3.0 on nothing is left
        // and max() holds the number at 0, even if the disc stays up longer.
        const float left = duration - 1.0f - elapsed_;
        const int number = std::max(0, int(std::ceil(left)));
        // Text and sound change only with the number, otherwise the beep would start again on
        // every update. A missing source or clip leaves the number silent but still shown.
        if (number != shown_)
        {
            shown_ = number;
            l->setText(number > 0 ? std::to_string(number) : "GO!");
            if (AudioSource* s = source.get())
                if (const AudioClipRef& clip = number > 0 ? beep : go)
                    s->playOneShot(clip);
        }
        // Pops in large and settles over the first third of each second.
        const float phase = left - std::floor(left);
        // phase falls from near 1 towards 0 within each second. At elapsed 0.1, left is 2.9, phase
        // 0.9 and pop 0.72, so the size is 220 * 1.252, about 275; at a phase of 0.66 or below it
        // is back to baseSize. "GO!" keeps the base size throughout.
        const float pop = number > 0 ? Mathf::clamp01((phase - 0.66f) * 3.0f) : 0.0f;
        l->fontSize = baseSize * (1.0f + 0.35f * pop);
    }

    float elapsed_ = 0.0f;
    int shown_ = -1;
};

// Bold, wrapping, never cut at the bottom.
ui::TextStyle text(float size, TextAlign align, Color color, bool bold = true)
{
    return {.size = size, .align = align, .color = color, .bold = bold, .wrap = true, .overflowDown = true};
}

// The handler is named by a string, which the compiler can't check: renaming one of the manager's
// methods means changing the literal at the call as well.
Button& button(Scene& s, const char* name, Transform& parent, ui::Place place, const char* caption, float fontSize,
               Color color, GameObject& target, const char* method)
{
    return ui::button(s, name, parent, place, caption, target, method,
                      {.back = color,
                       .text = text(fontSize, TextAlign::MiddleCenter, Color(1.0f, 0.96f, 0.9f)),
                       .captionName = "Caption"});
}

// Sources made here are set to play on awake, so a caller that wants one to wait switches its
// object off, as buildTour does with LevelMusic.
AudioSource& loopingSource(GameObject& o, AudioClipRef clip, float volume, const char* group)
{
    return kit::sound(o,
                      {.clip = std::move(clip), .loop = true, .playOnAwake = true, .volume = volume, .group = group});
}

const Color kPanel(0.035f, 0.035f, 0.045f, 0.86f);
const Color kInk(0.93f, 0.9f, 0.84f);
const Color kDim(0.62f, 0.6f, 0.56f);
const Color kGrey(0.22f, 0.22f, 0.25f, 0.92f);
const Color kPaper(0.86f, 0.93f, 1.0f); // the documents' cool white

// Positions hang from the panel's top edge, y negative downwards, except START's, which is
// measured from the bottom. The title's box spans -17 to -87 and the hint's starts at -88, so a
// title long enough to wrap runs down into the hint.
void buildStartPanel(Scene& s, const TourSetup& setup, Transform& canvas, GameObject& managerObject, TourObjects& out)
{
    // Bottom centre, narrow enough for a portrait phone, so the tour shows above.
    UiImage& panel =
        ui::panel(s, "StartPanel", canvas, ui::at({0.5f, 0.0f}, {0, 60}, {920, 400}, {0.5f, 0.0f}), kPanel);
    Transform& p = panel.transform();
    const Vec2 top{0.5f, 1.0f};
    ui::label(s, "Title", p, ui::at(top, {0, -52}, {600, 70}), setup.title, text(58, TextAlign::MiddleCenter, kInk));
    ui::label(s, "Hint", p, ui::at(top, {0, -106}, {860, 36}), setup.hint,
              text(27, TextAlign::MiddleCenter, kDim, false));

    const uint32_t disc = ui::roundSprite(managerObject);
    ui::image(s, "DocIcon", p, ui::at(top, {-310, -180}, {46, 60}), kPaper, 0, false);
    ui::label(s, "DocCaption", p, ui::at(top, {-165, -164}, {220, 32}), "DOCUMENTS",
              text(26, TextAlign::MiddleLeft, kDim));
    out.docText =
        &ui::label(s, "DocCount", p, ui::at(top, {-165, -200}, {220, 46}), "-", text(42, TextAlign::MiddleLeft, kInk));
    // As far from its caption as the document icon is from its own.
    ui::image(s, "CoinIcon", p, ui::at(top, {96, -180}, {54, 54}), ui::kGold, disc, false);
    // The caption's left edge is 245 - 110 = 135, 12 past the coin's right edge at 96 + 27 = 123.
    // The document pair has the same gap, from -287 to -275; moving an icon means moving its
    // caption and count too.
    ui::label(s, "CoinCaption", p, ui::at(top, {245, -164}, {220, 32}), "COINS", text(26, TextAlign::MiddleLeft, kDim));
    out.coinText =
        &ui::label(s, "CoinCount", p, ui::at(top, {245, -200}, {220, 46}), "-", text(42, TextAlign::MiddleLeft, kInk));

    out.startButton = &button(s, "StartButton", p, ui::at({0.5f, 0.0f}, {0, 82}, {420, 104}), "START", 54, ui::kBlood,
                              managerObject, "TurnOffSceneTour")
                           .gameObject();
    out.hideButton = &button(s, "HideButton", p, ui::at({1.0f, 1.0f}, {-84, -42}, {140, 56}), "HIDE", 26, kGrey,
                             managerObject, "HideStartUI")
                          .gameObject();
    out.startPanel = &panel.gameObject();
}

} // namespace

// Every pointer in the result is set; shots is empty when the setup lists none.
TourObjects buildTour(Scene& s, const TourSetup& setup)
{
    Scene::Batch batch(s);
    TourObjects out;

    GameObject& managerObject = s.createObject("ShotlineWorldManager");

    GameObject& tourCamera = s.createObject("TourCamera");
    // front() on an empty vector is undefined, so without shots the camera keeps its default pose.
    // Otherwise it starts at the first shot's pose.
    if (!setup.shots.empty())
    {
        tourCamera.transform().setPosition(setup.shots.front().position);
        tourCamera.transform().lookAt(setup.shots.front().lookAt);
    }
    // Above the player's camera while the tour runs.
    tourCamera.addComponent<Camera>([](Camera& c) {
        c.depth = 10.0f;
        c.fieldOfView = 55.0f;
    });
    auto& brain = tourCamera.addComponent<CameraBrain>([&](CameraBrain& b) { b.blendTime = setup.blendSeconds; });
    // A soft lantern on the tour camera: the level is dark without the
    // player's torch. It goes with the camera when the tour ends.
    GameObject& lantern = s.createObject("TourLight", &tourCamera.transform());
    lantern.transform().setLocalPosition({0.0f, 0.3f, 0.5f});
    kit::light(lantern, {.color = Color(1.0f, 0.86f, 0.68f), .intensity = setup.lanternIntensity, .range = 18.0f});
    out.tourCamera = &tourCamera;

    int n = 0;
    for (const TourShot& shot : setup.shots)
    {
        // Names and out.shots follow the order of setup.shots, counting from 0: the second shot is
        // "TourShot1" and out.shots[1].
        GameObject& cam = s.createObject("TourShot" + std::to_string(n++));
        cam.transform().setPosition(shot.position);
        cam.transform().lookAt(shot.lookAt);
        cam.addComponent<VirtualCamera>([&](VirtualCamera& v) { v.fieldOfView = shot.fieldOfView; });
        out.shots.push_back(&cam);
    }

    GameObject& intro = s.createObject("IntroMusic");
    loopingSource(intro, gameSound(s.runtime(), "music_intro"), 0.15f, "Music");
    out.introMusic = &intro;

    // A source supplied by the level is used as it is, and its object isn't switched off here.
    // Only the one made below starts inactive; the ambience made after it stays active.
    AudioSource* music = setup.sourceMusic.get();
    if (!music)
    {
        GameObject& o = s.createObject("LevelMusic");
        music = &loopingSource(o, gameSound(s.runtime(), setup.musicClip), 0.7f, "Music");
        o.setActive(false);
    }
    AudioSource* ambience = setup.sourceAtmo.get();
    if (!ambience)
        ambience =
            &loopingSource(s.createObject("LevelAmbience"), gameSound(s.runtime(), setup.ambienceClip), 0.2f, "SFX");
    out.music = music;
    out.ambience = ambience;

    GameObject& canvasObject = ui::canvas(s, "TourCanvas", 20).gameObject();
    out.canvas = &canvasObject;
    buildStartPanel(s, setup, canvasObject.transform(), managerObject, out);

    // Placed on the canvas and not in the panel, because it has to stay reachable while the panel
    // is hidden. It starts hidden since the panel starts open.
    out.showButton = &button(s, "ShowButton", canvasObject.transform(), ui::at({1.0f, 1.0f}, {-130, -70}, {200, 76}),
                             "SHOW", 32, kGrey, managerObject, "ShowStartUI")
                          .gameObject();
    out.showButton->setActive(false);

    // A soft dark disc keeps the numbers legible over a lit wall.
    UiImage& count = ui::image(s, "Countdown", canvasObject.transform(), ui::at({0.5f, 0.5f}, {0, 60}, {360, 360}),
                               Color(0.0f, 0.0f, 0.0f, 0.5f), ui::roundSprite(managerObject), false);
    // A child of the disc, so both appear and vanish together. CountdownDisplay rewrites the font
    // size from its baseSize, so a new size set here alone wouldn't last.
    Label& number = ui::label(s, "CountdownNumber", count.transform(), ui::at({0.5f, 0.5f}, {}, {360, 360}), "",
                              {.size = 220, .color = kInk, .bold = true, .overflowDown = true});
    // Has no clip of its own; the display passes it the beep or the "GO!" sound for each number.
    auto& beeps = kit::sound(count.gameObject(), {.group = "SFX"});
    count.gameObject().addComponent<CountdownDisplay>([&](CountdownDisplay& d) {
        d.label = Ref<Label>(number);
        d.duration = setup.countdownSeconds;
        d.source = Ref<AudioSource>(beeps);
        d.beep = gameSound(s.runtime(), "beep_countdown");
        d.go = gameSound(s.runtime(), "beep_go");
    });
    count.gameObject().setActive(false);
    out.countdown = &count.gameObject();

    out.manager = &managerObject.addComponent<ShotlineWorldManager>([&](ShotlineWorldManager& m) {
        m.camBrain = Ref<CameraBrain>(brain);
        m.startUI = Ref<GameObject>(out.startPanel);
        m.gameplayUI = setup.gameplayUI;
        m.playerUI = setup.playerUI;
        m.cmAnimation = AnimationClip::make("TourShot", setup.dwellSeconds);
        m.docText = Ref<Label>(out.docText);
        m.coinText = Ref<Label>(out.coinText);
        m.countUI = Ref<GameObject>(out.countdown);
        // The display counts by its own clock, so this clip takes the same countdownSeconds;
        // different lengths would put the digits out of step with it.
        m.countUIAnimation = AnimationClip::make("CountDown", setup.countdownSeconds);
        m.sourceMusic = Ref<AudioSource>(music);
        m.sourceAtmo = Ref<AudioSource>(ambience);
        m.showStartMusic = Ref<GameObject>(intro);
        m.showBtn = Ref<GameObject>(out.showButton);
        m.gameTimer = setup.gameTimer;
    });
    // The HUD and the touch controls wait for the countdown.
    if (GameObject* hud = setup.gameplayUI.get())
        hud->setActive(false);
    // This also hides a panel that buildPlayer left showing through controlsShown.
    if (GameObject* controls = setup.playerUI.get())
        controls->setActive(false);
    return out;
}

} // namespace hf
