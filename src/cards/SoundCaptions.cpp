/*
 * Turns changes in the game's flags into timed text lines and a direction marker. After the other
 * updates of a frame, lateUpdate() takes a snapshot with read(), and compare() sets it against the
 * previous one in seen_ and passes the differences to say(). followEnemy() adds footsteps and the
 * marker angle, expired lines are dropped, and show() or hideAll() brings the screen in step.
 */
#include "cards/SoundCaptions.h"

#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SpeedUpItemManager.h"
#include "enemy/NPC_Behave.h"
#include "frontend/ProgressKeys.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace hf
{

namespace
{

// Seconds a footsteps line outlives the last frame the steps were heard.
constexpr float kStepLineSeconds = 0.5f;
// An agent slower than this counts as standing still and makes no footsteps.
constexpr float kMovingSpeed = 0.2f;
const char* const kStepsText = "[heavy footsteps nearby]";

// Null when there is no level or it has no HUD yet; callers must check.
GamePlayUI* levelHud()
{
    GameManager* level = GameManager::instance.get();
    return level ? level->gamePlayUI.get() : nullptr;
}

bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

} // namespace

void SoundCaptions::start()
{
    if (!invisible)
        invisible = Ref<InvisibleCardManager>(scene().findObjectOfType<InvisibleCardManager>(true));
    if (!docs)
        docs = Ref<ShowDocsManager>(scene().findObjectOfType<ShowDocsManager>(true));
    // Taking the present state as already seen keeps start() silent about it: coins brought along
    // in the static count give no clink in the first frame.
    seen_ = read();
    hideAll();
}

std::vector<std::string> SoundCaptions::lines() const
{
    std::vector<std::string> out;
    if (enabled_ && captionPanel && captionPanel->activeSelf())
        for (const Line& line : lines_)
            out.push_back(line.text);
    return out;
}

// Whatever is missing (enemy, HUD, managers) leaves its cue at false or 0, so a snapshot can be
// taken at any time.
SoundCaptions::Cues SoundCaptions::read() const
{
    Cues c;
    if (NPC_Behave* enemy = NPC_Behave::instance.get())
    {
        c.chasing = enemy->isChasing;
        c.caught = enemy->isKillPlayer;
    }
    c.speedUp = SpeedUpItemManager::isSpeedUp;
    c.speedCard = SpeedUpItemManager::isUseTheSpeedCard;
    c.magnet = MagnetAbility::running();
    c.reveal = docs && docs->isAllDocShowed;
    c.hidden = invisible && invisible->isInvisible;
    if (GamePlayUI* hud = levelHud())
        c.docs = hud->collectedNum;
    c.coins = GamePlayUI::collectedCoinNum;
    return c;
}

void SoundCaptions::compare(const Cues& was, const Cues& now)
{
    // One enemy line at most per frame, the catch first. The last branch tests caught as well, so
    // a chase that ends in a catch is not announced as an escape.
    if (now.caught && !was.caught)
        say("[scream: it caught you]");
    else if (now.chasing && !was.chasing)
        say("[chase music: it has seen you]");
    else if (!now.chasing && was.chasing && !now.caught)
        say("[music fades: it lost you]");
    // speedCard tells the two starts apart: the card flag stays raised until the speed-up ends, so
    // it can still be read here, after the card was applied.
    if (now.speedUp != was.speedUp)
        say(!now.speedUp ? "[speed-up fades]" : now.speedCard ? "[fast music: speed-up]" : "[pick-up chime: speed-up]");
    if (now.magnet != was.magnet)
        say(now.magnet ? "[magnet: coins fly to you]" : "[magnet ends]");
    if (now.reveal != was.reveal)
        say(now.reveal ? "[chime: documents revealed]" : "[low chime: reveal ends]");
    if (now.hidden != was.hidden)
        say(now.hidden ? "[invisible: it cannot see you]" : "[you are visible again]");
    // Counts are compared with greater-than, so a counter going back to 0 says nothing.
    if (now.docs > was.docs)
        say("[paper rustle: document taken]");
    if (now.coins > was.coins)
        say("[coin clink]");
}

void SoundCaptions::say(const std::string& text, float seconds)
{
    const double until = time().timeAsDouble() + double(seconds);
    // A text already on show is prolonged, not repeated: said at 10 s and again at 12 s with 3 s
    // each, it stays one line until 15 s. The max keeps a short repeat from cutting a longer time.
    for (Line& line : lines_)
        if (line.text == text)
        {
            line.until = std::max(line.until, until);
            return;
        }
    lines_.push_back({text, until});
    // New lines go to the back, so the front one has been listed longest and makes room for a
    // fourth.
    if (lines_.size() > maxLines)
        lines_.erase(lines_.begin());
}

void SoundCaptions::lateUpdate()
{
    const PreferencesStore* store = runtime().service<PreferencesStore>();
    enabled_ = forceOn || (store && progress::read(*store, progress::Captions) == 1);

    // Snapshots are compared even while captions are off. Otherwise seen_ would go stale, and
    // switching them on would announce old changes as new.
    const Cues now = read();
    compare(seen_, now);
    seen_ = now;
    // Lowered each frame; placeMarker() must raise it again, so the marker vanishes as soon as the
    // enemy falls silent.
    markerShown_ = false;
    followEnemy();
    const double t = time().timeAsDouble();
    std::erase_if(lines_, [t](const Line& line) { return line.until <= t; });

    if (!enabled_ || resultScreenShown())
    {
        hideAll();
        return;
    }
    show();
}

void SoundCaptions::followEnemy()
{
    NPC_Behave* enemy = NPC_Behave::instance.get();
    Transform* ear = listener.get();
    if (!enemy || !ear || enemy->isKillPlayer)
        return;
    const Vec3 towards = enemy->transform().position() - ear->position();
    const float distance = towards.length();
    const NavMeshAgent* agent = enemy->agent.get();
    const bool moving = agent && agent->velocity().length() > kMovingSpeed;
    const bool steps = moving && distance <= footstepDistance;
    // Said anew in each frame with steps, which pushes the end 0.5 s ahead, so short pauses do not
    // make the line flicker.
    if (steps)
        say(kStepsText, kStepLineSeconds);
    // Steps carry 12 m and a chase 40 m by default, so a chasing enemy 30 m away gets a marker but
    // no footsteps line.
    if (steps || (enemy->isChasing && distance <= hearingDistance))
        placeMarker(towards);
}

void SoundCaptions::placeMarker(Vec3 towards)
{
    const Vec3 local = listener->inverseTransformDirection(towards);
    // An enemy straight above or below has no horizontal direction; the marker stays hidden for
    // this frame.
    if (std::abs(local.x) < 1e-4f && std::abs(local.z) < 1e-4f)
        return;
    markerShown_ = true;
    // With x to the right and z ahead, (0, 1) gives 0 degrees, (1, 0) gives 90 and (-1, 0) gives
    // -90.
    markerAngle_ = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
}

void SoundCaptions::show()
{
    std::string text;
    for (const Line& line : lines_)
        text += (text.empty() ? "" : "\n") + line.text;
    if (Label* label = captionText.get())
        label->setText(text);
    if (captionPanel)
        captionPanel->setActive(!lines_.empty());

    UiImage* image = marker.get();
    if (!image)
        return;
    image->gameObject().setActive(markerShown_);
    if (!markerShown_)
        return;
    RectTransform* rect = image->rectTransform();
    if (!rect)
        return;
    // The marker's parent spans the screen; its last layout tells the shape.
    bool tall = false;
    // Without a parent area the wide path is used, as it is for a square one.
    if (Transform* parent = rect->transform().parent())
        if (auto* area = parent->gameObject().getComponent<RectTransform>())
            tall = area->size().y > area->size().x;
    const Vec2 at = markerPoint(tall);
    // Both anchors on one point with no offset keep the marker at that fraction of its parent
    // whatever the resolution.
    rect->setAnchors(at, at);
    rect->anchoredPosition = {};
}

Vec2 SoundCaptions::markerPoint(bool tallScreen) const
{
    const MarkerPath& path = tallScreen ? markerTall : markerWide;
    if (std::abs(markerAngle_) > behindDegrees)
        return {0.5f, path.behindY};
    const float radians = markerAngle_ * Mathf::Deg2Rad;
    // On the wide path, 0 degrees gives (0.5, 0.8) and 90 gives (0.95, 0.5). At 120 the ellipse
    // would fall to 0.35, so the height is held at 0.47.
    return {0.5f + std::sin(radians) * path.radius.x, std::max(path.lowest, 0.5f + std::cos(radians) * path.radius.y)};
}

bool SoundCaptions::resultScreenShown() const
{
    GamePlayUI* hud = levelHud();
    return hud && (shown(hud->winScreenUI) || shown(hud->deadScreenUI));
}

void SoundCaptions::hideAll()
{
    if (captionPanel)
        captionPanel->setActive(false);
    if (UiImage* image = marker.get())
        image->gameObject().setActive(false);
}

} // namespace hf
