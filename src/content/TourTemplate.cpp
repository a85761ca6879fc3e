#include "content/TourTemplate.h"

#include "content/PlayerTemplate.h"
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
    float duration = 4.0f;
    float baseSize = 220.0f;
    Ref<AudioSource> source;
    AudioClipRef beep;
    AudioClipRef go;

    void onEnable() override
    {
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
        Label* l = label.get();
        if (!l)
            return;
        const float left = duration - 1.0f - elapsed_;
        const int number = std::max(0, int(std::ceil(left)));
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
        const float pop = number > 0 ? Mathf::clamp01((phase - 0.66f) * 3.0f) : 0.0f;
        l->fontSize = baseSize * (1.0f + 0.35f * pop);
    }

    float elapsed_ = 0.0f;
    int shown_ = -1;
};

RectTransform& element(Scene& s, const char* name, Transform& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                       Vec2 size)
{
    GameObject& o = s.createObject(name, &parent);
    return o.addComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = r.anchorMax = anchor;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
    });
}

UiImage& fill(GameObject& o, Color color, uint32_t sprite = 0, bool catches = true)
{
    return o.addComponent<UiImage>([&](UiImage& i) {
        i.color = color;
        i.sprite = sprite;
        i.raycastTarget = catches;
    });
}

Label& text(Scene& s, const char* name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& value, float fontSize, TextAlign align, Color color, bool bold = true)
{
    RectTransform& r = element(s, name, parent, anchor, {0.5f, 0.5f}, position, size);
    return r.gameObject().addComponent<Label>([&](Label& l) {
        l.setText(value);
        l.fontSize = fontSize;
        l.bold = bold;
        l.alignment = align;
        l.color = color;
        l.verticalOverflow = VerticalOverflow::Overflow;
    });
}

GameObject& button(Scene& s, const char* name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const char* caption, float fontSize, Color color, GameObject& target, const char* method)
{
    RectTransform& r = element(s, name, parent, anchor, {0.5f, 0.5f}, position, size);
    fill(r.gameObject(), color);
    text(s, "Caption", r.transform(), {0.5f, 0.5f}, {}, size, caption, fontSize, TextAlign::MiddleCenter,
         Color(1.0f, 0.96f, 0.9f));
    r.gameObject().addComponent<Button>([&](Button& b) { b.onClick.bind(target, method); });
    return r.gameObject();
}

AudioSource& loopingSource(GameObject& o, AudioClipRef clip, float volume, const char* group)
{
    return o.addComponent<AudioSource>([&](AudioSource& a) {
        a.setClip(std::move(clip));
        a.setLoop(true);
        a.setVolume(volume);
        a.setOutputGroup(group);
        a.playOnAwake = true;
    });
}

const Color kPanel(0.035f, 0.035f, 0.045f, 0.86f);
const Color kInk(0.93f, 0.9f, 0.84f);
const Color kDim(0.62f, 0.6f, 0.56f);
const Color kBlood(0.58f, 0.07f, 0.05f);
const Color kGrey(0.22f, 0.22f, 0.25f, 0.92f);
const Color kPaper(0.88f, 0.84f, 0.72f);
const Color kGold(0.95f, 0.75f, 0.2f);

void buildStartPanel(Scene& s, const TourSetup& setup, Transform& canvas, GameObject& managerObject, TourObjects& out)
{
    // Bottom centre, narrow enough for a portrait phone, so the tour shows above.
    RectTransform& panel = element(s, "StartPanel", canvas, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {920, 400});
    fill(panel.gameObject(), kPanel);
    Transform& p = panel.transform();
    text(s, "Title", p, {0.5f, 1.0f}, {0, -52}, {600, 70}, setup.title, 58, TextAlign::MiddleCenter, kInk);
    text(s, "Hint", p, {0.5f, 1.0f}, {0, -106}, {860, 36}, setup.hint, 27, TextAlign::MiddleCenter, kDim, false);

    const uint32_t disc = roundSprite(managerObject);
    RectTransform& docIcon = element(s, "DocIcon", p, {0.5f, 1.0f}, {0.5f, 0.5f}, {-310, -180}, {46, 60});
    fill(docIcon.gameObject(), kPaper, 0, false);
    text(s, "DocCaption", p, {0.5f, 1.0f}, {-165, -164}, {220, 32}, "DOCUMENTS", 26, TextAlign::MiddleLeft, kDim);
    out.docText = &text(s, "DocCount", p, {0.5f, 1.0f}, {-165, -200}, {220, 46}, "-", 42, TextAlign::MiddleLeft, kInk);
    RectTransform& coinIcon = element(s, "CoinIcon", p, {0.5f, 1.0f}, {0.5f, 0.5f}, {110, -180}, {54, 54});
    fill(coinIcon.gameObject(), kGold, disc, false);
    text(s, "CoinCaption", p, {0.5f, 1.0f}, {245, -164}, {220, 32}, "COINS", 26, TextAlign::MiddleLeft, kDim);
    out.coinText = &text(s, "CoinCount", p, {0.5f, 1.0f}, {245, -200}, {220, 46}, "-", 42, TextAlign::MiddleLeft, kInk);

    out.startButton = &button(s, "StartButton", p, {0.5f, 0.0f}, {0, 82}, {420, 104}, "START", 54, kBlood,
                              managerObject, "TurnOffSceneTour");
    out.hideButton = &button(s, "HideButton", p, {1.0f, 1.0f}, {-84, -42}, {140, 56}, "HIDE", 26, kGrey,
                             managerObject, "HideStartUI");
    out.startPanel = &panel.gameObject();
}

} // namespace

TourObjects buildTour(Scene& s, const TourSetup& setup)
{
    Scene::Batch batch(s);
    TourObjects out;

    GameObject& managerObject = s.createObject("ShotlineWorldManager");

    GameObject& tourCamera = s.createObject("TourCamera");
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
    lantern.addComponent<Light>([&](Light& l) {
        l.type = LightType::Point;
        l.color = Color(1.0f, 0.86f, 0.68f);
        l.intensity = setup.lanternIntensity;
        l.range = 18.0f;
    });
    out.tourCamera = &tourCamera;

    int n = 0;
    for (const TourShot& shot : setup.shots)
    {
        GameObject& cam = s.createObject("TourShot" + std::to_string(n++));
        cam.transform().setPosition(shot.position);
        cam.transform().lookAt(shot.lookAt);
        cam.addComponent<VirtualCamera>([&](VirtualCamera& v) { v.fieldOfView = shot.fieldOfView; });
        out.shots.push_back(&cam);
    }

    GameObject& intro = s.createObject("IntroMusic");
    loopingSource(intro, gameSound(s.runtime(), "music_intro"), 0.15f, "Music");
    out.introMusic = &intro;

    AudioSource* music = setup.sourceMusic.get();
    if (!music)
    {
        GameObject& o = s.createObject("LevelMusic");
        music = &loopingSource(o, gameSound(s.runtime(), setup.musicClip), 0.7f, "Music");
        o.setActive(false);
    }
    AudioSource* ambience = setup.sourceAtmo.get();
    if (!ambience)
        ambience = &loopingSource(s.createObject("LevelAmbience"), gameSound(s.runtime(), setup.ambienceClip), 0.2f,
                                  "SFX");
    out.music = music;
    out.ambience = ambience;

    GameObject& canvasObject = s.createObject("TourCanvas");
    canvasObject.addComponent<RectTransform>();
    canvasObject.addComponent<Canvas>([](Canvas& c) {
        c.referenceResolution = {1920.0f, 1080.0f};
        c.matchWidthOrHeight = 0.5f;
        c.sortingOrder = 20;
    });
    out.canvas = &canvasObject;
    buildStartPanel(s, setup, canvasObject.transform(), managerObject, out);

    out.showButton = &button(s, "ShowButton", canvasObject.transform(), {1.0f, 1.0f}, {-130, -70}, {200, 76}, "SHOW",
                             32, kGrey, managerObject, "ShowStartUI");
    out.showButton->setActive(false);

    RectTransform& count = element(s, "Countdown", canvasObject.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60},
                                   {360, 360});
    // A soft dark disc keeps the numbers legible over a lit wall.
    fill(count.gameObject(), Color(0.0f, 0.0f, 0.0f, 0.5f), roundSprite(managerObject), false);
    RectTransform& face = element(s, "CountdownNumber", count.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {360, 360});
    Label& number = face.gameObject().addComponent<Label>([](Label& l) {
        l.fontSize = 220;
        l.bold = true;
        l.alignment = TextAlign::MiddleCenter;
        l.color = kInk;
        l.horizontalOverflow = HorizontalOverflow::Overflow;
        l.verticalOverflow = VerticalOverflow::Overflow;
    });
    auto& beeps = count.gameObject().addComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.setOutputGroup("SFX");
    });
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
    if (GameObject* controls = setup.playerUI.get())
        controls->setActive(false);
    return out;
}

} // namespace hf
