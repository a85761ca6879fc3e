#pragma once
// Sound cues made visible: short captions at the bottom of the screen for
// the enemy's chase, kill and escape stings, its footsteps while near, the
// abilities starting and ending and the pick-ups, and a marker at the
// screen's edge pointing towards the enemy while it can be heard.
//
// Off unless the stored "captions" is 1 (or the --captions switch is given).
// The cues are read off the flags every frame, as every other reader does;
// nothing shows over a result screen.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace hf
{

class InvisibleCardManager;
class Label;
class ShowDocsManager;
class Transform;
class UiImage;

class SoundCaptions : public Component
{
    HF_COMPONENT(SoundCaptions)
public:
    static constexpr float lineSeconds = 3.0f;
    static constexpr size_t maxLines = 3;
    // Captions on whatever the store says (tests, recordings).
    static inline bool forceOn = false;

    // Metres within which the enemy's chase can be heard, and its steps.
    float hearingDistance = 40.0f;
    float footstepDistance = 12.0f;

    Ref<GameObject> captionPanel;
    Ref<Label> captionText;
    // The marker rides the upper half of an ellipse around the screen's
    // centre like a radar (ahead at the top, to the sides at the edges),
    // kept above the touch controls in the bottom corners; an enemy behind
    // shows at one point low in the middle. Fractions of the screen, one
    // path for screens wider than tall and one for the others.
    struct MarkerPath
    {
        Vec2 radius;
        float lowest;  // the least height beside the controls
        float behindY; // where "behind" shows
    };
    Ref<UiImage> marker;
    MarkerPath markerWide{{0.45f, 0.3f}, 0.47f, 0.22f};
    MarkerPath markerTall{{0.42f, 0.14f}, 0.45f, 0.4f};
    // Beyond this many degrees from ahead the enemy counts as behind.
    static constexpr float behindDegrees = 150.0f;
    // The listener: the player's camera.
    Ref<Transform> listener;
    Ref<InvisibleCardManager> invisible;
    Ref<ShowDocsManager> docs;

    bool enabled() const { return enabled_; }
    std::vector<std::string> lines() const;
    bool markerShown() const { return markerShown_; }
    // Degrees clockwise from straight ahead, seen from above.
    float markerAngle() const { return markerAngle_; }
    // Where the marker's centre sits, as fractions of the screen.
    Vec2 markerPoint(bool tallScreen) const;

    void start() override;
    void lateUpdate() override;

private:
    struct Line
    {
        std::string text;
        double until;
    };
    struct Cues
    {
        bool chasing = false, caught = false;
        bool speedUp = false, speedCard = false, magnet = false, reveal = false, hidden = false;
        int docs = 0, coins = 0;
    };
    Cues read() const;
    void compare(const Cues& was, const Cues& now);
    void say(const std::string& text, float seconds = lineSeconds);
    void followEnemy();
    void placeMarker(Vec3 towards);
    void show();
    bool resultScreenShown() const;
    void hideAll();

    std::vector<Line> lines_;
    Cues seen_;
    bool enabled_ = false;
    bool markerShown_ = false;
    float markerAngle_ = 0.0f;
};

} // namespace hf
