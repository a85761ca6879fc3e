#pragma once
// Document reveal: for 15 s every document still lying in the level is
// outlined green and drawn through walls. The documents' outlines (one
// object tagged "Book" per document) are gathered once, after the level has
// counted its collectibles; a document added later is never revealed, and a
// collected one (destroyed) is passed over. The O key reveals without a card.
#include "cards/AbilityTimer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <vector>

namespace hf
{

class AudioSource;
class Outline;

class ShowDocsManager : public Component
{
    HF_COMPONENT(ShowDocsManager)
public:
    static constexpr float revealSeconds = 15.0f;
    static inline const Color normalColor{1, 1, 1, 1};
    static inline const Color revealColor{0, 1, 0, 1};

    std::vector<Ref<GameObject>> docs;
    std::vector<Ref<Outline>> docsOutline;
    bool isCollectedDocsOutline = false;
    Ref<AudioSource> src;
    AudioClipRef showSound;
    AudioClipRef hideSound;
    Ref<GameObject> showDocCardIcon;
    bool isAllDocShowed = false;
    bool once = false;

    void ShowAllDocPlaces();
    float secondsLeft() const;

    void awake() override;
    void update() override;

private:
    Sequence HideAllDocs();
    void paint(Color color, bool onTop);
    void playOnce(const AudioClipRef& clip);
    AbilityTimer timer_;
};

} // namespace hf
