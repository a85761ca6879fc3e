/*
 * Sets up and drives a level for card tests. The CardLevel constructor gives LevelFixture a
 * callback that stores the counts, builds the scene, wires the panel and last runs the test's own
 * additions. That order matters, as later steps take references to objects made by earlier ones.
 * Tests then act through use(), collect() and the frame helpers, and read count(), running(), the
 * buttons and the tint by CardKind. The raw pointers don't own their objects and are good only
 * while those live in the scene.
 */
#pragma once
// A level in miniature (tests/level/LevelFixture.h) with the card panel and
// the four abilities: a preferences store holding the given card counts, the
// panel's image, count text, use and reward button per kind, the magnet,
// invisibility and reveal components with their icons, and a speed-up
// component without a model that serves the card requests. The player's
// controller sits on an inactive object: only its walk speed matters here.
#include "level/LevelFixture.h"

#include "cards/CardsInventoryManager.h"
#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SoundCaptions.h"
#include "cards/SpeedUpItemManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Outline.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/UiImage.h"
#include "player/FirstPersonController.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace hf::test
{

// Deriving from both lets a Runtime hold the preferences as one of its services.
struct Store : RuntimeService, PreferencesStore
{};

// The ability statics as a fresh process has them once a level's magnet started.
struct CardStatics
{
    // Resetting at both ends protects a test from statics left by earlier code and protects later
    // tests from this one, even when an ASSERT returns early.
    CardStatics() { reset(); }
    ~CardStatics() { reset(); }
    static void reset()
    {
        SpeedUpItemManager::isSpeedUp = false;
        SpeedUpItemManager::isUseTheSpeedCard = false;
        MagnetAbility::pickDistance = 1.0f;
        MagnetAbility::isMagnet = false;
        SoundCaptions::forceOn = false;
    }
};

// The values index `slots` and the tables in kindName(), use(), collect(), count() and key().
// Reordering or adding a kind means changing each of them, and the wire() calls too.
enum CardKind
{
    SpeedUpKind,
    MagnetKind,
    DocKind,
    InvisibleKind
};

// The index isn't checked: `kind` must be a CardKind value, 0 to 3. The same holds for the other
// lookups by kind, except running().
inline const char* kindName(int kind)
{
    static const char* names[] = {"speed-up", "magnet", "document", "invisibility"};
    return names[kind];
}

struct CardLevel
{
    struct Slot
    {
        UiImage* image = nullptr;
        Label* text = nullptr;
        GameObject* use = nullptr;
        GameObject* reward = nullptr;
    };

    // The first member, so the statics are reset before the level is built and again after it is
    // destroyed.
    CardStatics statics;
    std::unique_ptr<LevelFixture> level;
    Store* store = nullptr;
    CardsInventoryManager* panel = nullptr;
    MagnetAbility* magnet = nullptr;
    InvisibleCardManager* invisible = nullptr;
    ShowDocsManager* reveal = nullptr;
    SpeedUpItemManager* server = nullptr;
    FirstPersonController* fpc = nullptr;
    AudioSource* music = nullptr;
    GameObject* magnetIcon = nullptr;
    GameObject* invisibleIcon = nullptr;
    GameObject* revealIcon = nullptr;
    GameObject* speedEffect = nullptr;
    GameObject* panelUI = nullptr;
    GameObject* showButton = nullptr;
    Animator* panelAnimator = nullptr;
    std::array<Slot, 4> slots{};
    // The clips are member initialisers, so they exist before the constructor body runs build(),
    // which hands them to the music source and the speed-up items.
    AudioClipRef worldMusic = AudioClip::mono("world", 8000, std::vector<float>(800, 0.1f));
    AudioClipRef fastMusic = AudioClip::mono("fast", 8000, std::vector<float>(800, 0.1f));

    // `stored` maps preference keys to card counts, for example {"magnetCard", 2}. `extra` runs at
    // the end of the build and may add to or remove from it. With `started` false the game waits
    // until the test sets isGameStart.
    explicit CardLevel(std::map<std::string, int> stored = {}, std::function<void(CardLevel&)> extra = {},
                       bool started = true)
    {
        level = std::make_unique<LevelFixture>(
            [&](LevelFixture& f) {
                // make_unique returns only after this callback has finished, so `level` is still
                // null here. build() and `extra` call helpers that need the fixture, so its
                // address is kept first.
                fixture_ = &f;
                store = &f.rt.addService<Store>();
                // The counts are stored before the panel component exists, so it can't start with
                // an empty store.
                for (auto& [key, value] : stored)
                    store->setInt(key, value);
                build(f);
                if (extra)
                    extra(*this);
            },
            started);
    }

    // Usable while the level is being built, before `level` is set.
    LevelFixture& l() { return *fixture_; }
    Scene& scene() { return *fixture_->scene; }
    void frame() { l().frame(); }
    void frames(int n) { l().frames(n); }
    void seconds(float s) { l().seconds(s); }

    // The controller, music and icons come first, because the abilities are wired to them, and the
    // panel comes last, because it refers to the reveal and invisibility components.
    void build(LevelFixture& f)
    {
        Scene& s = *f.scene;
        f.doc("FarDoc", {200, 0, 200}); // keeps the level from being won at once
        GameObject& musicObject = s.createObject("MusicWorld");
        music = &musicObject.addComponent<AudioSource>([&](AudioSource& a) {
            a.playOnAwake = false;
            a.setClip(worldMusic);
        });
        f.gm->musicWorldSrc = Ref<AudioSource>(music);
        speedEffect = &f.object("SpeedUpEffect", false);
        f.gm->speedUpEffect = Ref<GameObject>(speedEffect);

        GameObject& controllerObject = f.object("Controller", false);
        fpc = &controllerObject.addComponent<FirstPersonController>();

        magnetIcon = &f.object("MagnetIcon", false);
        invisibleIcon = &f.object("InvisibleIcon", false);
        revealIcon = &f.object("RevealIcon", false);
        magnet = &s.createObject("Magnet").addComponent<MagnetAbility>(
            [&](MagnetAbility& m) { m.magnetIcon = Ref<GameObject>(magnetIcon); });
        invisible = &s.createObject("Invisible").addComponent<InvisibleCardManager>([&](InvisibleCardManager& i) {
            i.invisibleCardIcon = Ref<GameObject>(invisibleIcon);
        });
        reveal = &s.createObject("Reveal").addComponent<ShowDocsManager>(
            [&](ShowDocsManager& d) { d.showDocCardIcon = Ref<GameObject>(revealIcon); });
        server = &speedUp(s.createObject("SpeedUpServer"), nullptr);
        buildPanel(f);
    }

    // `model` may be null, as for the card server. Call it only once build() has set fpc, since
    // the controller reference is taken from there.
    SpeedUpItemManager& speedUp(GameObject& o, GameObject* model)
    {
        return o.addComponent<SpeedUpItemManager>([&](SpeedUpItemManager& u) {
            u.itemModle = Ref<GameObject>(model);
            u.controller = Ref<FirstPersonController>(fpc);
            u.defaultMusicWorld = worldMusic;
            u.speedUpMusic = fastMusic;
        });
    }

    void buildPanel(LevelFixture& f)
    {
        Scene& s = *f.scene;
        panelUI = &f.object("CardsPanel");
        showButton = &f.object("ShowCards", false);
        auto controller = AnimatorController::make("CardsPanel");
        controller->addBool("Hide");
        controller->addLayer("Base");
        controller->addState(0, "Shown", nullptr);
        panelAnimator = &panelUI->addComponent<Animator>([&](Animator& a) { a.controller = controller; });
        // Listed in CardKind order, because the position decides which slot the objects go to.
        const char* names[] = {"Speed", "Magnet", "Doc", "Invisible"};
        for (int k = 0; k < 4; ++k)
        {
            Slot& slot = slots[size_t(k)];
            const std::string n = names[k];
            slot.image = &s.createObject(n + "Image").addComponent<UiImage>();
            slot.text = &s.createObject(n + "Count").addComponent<Label>();
            slot.use = &f.object(n + "Use");
            slot.reward = &f.object(n + "Reward");
        }
        panel = &s.createObject("Cards").addComponent<CardsInventoryManager>([&](CardsInventoryManager& c) {
            c.cardsInventoryUI = Ref<GameObject>(panelUI);
            c.cardsInvUIAnimator = Ref<Animator>(panelAnimator);
            c.showInventoryBtn = Ref<GameObject>(showButton);
            // Slot numbers follow CardKind: 2 is the document and 3 invisibility. Two swapped here
            // would make a test read another kind's buttons without any compile error.
            wire(c.speedUpCardImg, c.speedCardCountText, c.useSpeedUpCardBtn, c.rewardSpeedUpCardBtn, slots[0]);
            wire(c.magnetCardImg, c.magnetCountText, c.useMagnetCardBtn, c.rewardMagnetCardBtn, slots[1]);
            wire(c.docCardImg, c.docCountText, c.useDocCardBtn, c.rewardDocCardBtn, slots[2]);
            wire(c.invisibleCardImg, c.invisibleCountText, c.useInvisibleCardBtn, c.rewardInvisibleCardBtn, slots[3]);
            c.docsManager = Ref<ShowDocsManager>(reveal);
            c.invisibleManager = Ref<InvisibleCardManager>(invisible);
        });
    }

    // The Refs are taken by reference so that the panel's own fields are written.
    static void wire(Ref<UiImage>& image, Ref<Label>& text, Ref<GameObject>& use, Ref<GameObject>& reward,
                     const Slot& slot)
    {
        image = Ref<UiImage>(slot.image);
        text = Ref<Label>(slot.text);
        use = Ref<GameObject>(slot.use);
        reward = Ref<GameObject>(slot.reward);
    }

    // A document at `pos` whose "Book" child carries the outline the reveal paints.
    Outline& book(const std::string& name, Vec3 pos)
    {
        DocumentItemManager& doc = l().doc(name, pos);
        GameObject& b = scene().createObject("Book", &doc.transform());
        b.setTag("Book");
        return b.addComponent<Outline>();
    }

    // The kind's use and collect operations and its count, by kind.
    using Operation = void (CardsInventoryManager::*)();
    void use(int kind)
    {
        // Member function pointers in CardKind order let one loop over the kinds call the panel's
        // separately named operations.
        static constexpr Operation uses[] = {&CardsInventoryManager::UseSpeedUpCard,
                                             &CardsInventoryManager::UseMagnetCard, &CardsInventoryManager::UseDocCard,
                                             &CardsInventoryManager::UseInvisibleCard};
        (panel->*uses[kind])();
    }
    void collect(int kind)
    {
        static constexpr Operation collects[] = {
            &CardsInventoryManager::CollectSpeedUpCard, &CardsInventoryManager::CollectLMagnetCard,
            &CardsInventoryManager::CollectDocCard, &CardsInventoryManager::CollectInvisibleCard};
        (panel->*collects[kind])();
    }
    int count(int kind) const
    {
        // The table isn't static because it holds addresses inside this level's panel; a static
        // one would still point into the first level's panel during later tests.
        const int* counts[] = {&panel->speedUpCardCount, &panel->magnetCount, &panel->docCount, &panel->invisibleCount};
        return *counts[kind];
    }
    // Gives the preference key of a kind, the same text the constructor's `stored` map uses:
    // key(DocKind) is "documentCard".
    static const char* key(int kind)
    {
        static const char* keys[] = {"speedUpCard", "magnetCard", "documentCard", "invisible"};
        return keys[kind];
    }
    bool running(int kind) const
    {
        // Speed-up and magnet are read from static state, the other two from this level's
        // components. A speed-up card still waiting to be served doesn't count as running. The
        // magnet is asked through running() because isMagnet drops a frame after use while the
        // wider radius goes on.
        switch (kind)
        {
        case SpeedUpKind: return SpeedUpItemManager::isSpeedUp;
        case MagnetKind: return MagnetAbility::running();
        case DocKind: return reveal->isAllDocShowed;
        // Covers InvisibleKind and also any value outside the enum.
        default: return invisible->isInvisible;
        }
    }
    bool useShown(int kind) const { return slots[size_t(kind)].use->activeSelf(); }
    bool rewardShown(int kind) const { return slots[size_t(kind)].reward->activeSelf(); }
    Color tint(int kind) const { return slots[size_t(kind)].image->color; }

private:
    LevelFixture* fixture_ = nullptr;
};

} // namespace hf::test
