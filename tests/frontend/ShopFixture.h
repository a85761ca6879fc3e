/*
 * Builds a small shop scene and runs it on a real Runtime, so that shop tests can drive
 * ShopManager and read the results from labels, images and object states. The constructor sets the
 * clock, fills the store, registers a scene builder and loads the scene, in that order; restart()
 * loads it again through the same builder. Store, device and runtime live as long as the fixture,
 * while the scene pointers are renewed by each build. Other fixtures hook their own objects in
 * through the `more` callback.
 */
#pragma once
// A menu-like scene holding the coin shop with its reward cards and
// feedback, on a runtime with a store and a device whose clock is set.
#include "frontend/ShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

#include <functional>
#include <string>

namespace hf::test
{

// Joining both bases lets one object be owned by the runtime as a service and be handed to test
// callbacks as a plain PreferencesStore.
struct ShopStore : RuntimeService, PreferencesStore
{};
struct ShopDevice : RuntimeService, DeviceServices
{};

// Local time from "YYYY-MM-DD hh:mm:ss".
inline DeviceServices::TimePoint localTime(const std::string& text) { return *DeviceServices::parseDateTime(text); }

struct ShopScene
{
    static constexpr double kFrame = 1.0 / 60.0;
    // Must stay above the two references, because members initialise in declaration order and
    // their initialisers call addService on it.
    Runtime rt;
    ShopStore& store = rt.addService<ShopStore>();
    ShopDevice& device = rt.addService<ShopDevice>();
    Scene* scene = nullptr;
    // This pointer and those below are non-owning and are set again by build(); a copy taken
    // before restart() refers to an object of the earlier scene.
    ShopManager* shop = nullptr;
    Label *balance = nullptr, *feedbackText = nullptr;
    GameObject *dailyMark = nullptr, *dailyButton = nullptr, *badge = nullptr, *rate = nullptr, *feedback = nullptr;
    GameObject *instaMark = nullptr, *instaButton = nullptr;
    UiImage *dailyCard = nullptr, *instaCard = nullptr;
    std::function<void(Scene&)> extra;

    GameObject& object(const std::string& name, bool active = true)
    {
        GameObject& o = scene->createObject(name);
        o.setActive(active);
        return o;
    }

    // `stored` fills the store and `extra` adds to the scene before it starts.
    explicit ShopScene(const std::function<void(PreferencesStore&)>& stored = {},
                       std::function<void(Scene&, ShopScene&)> more = {},
                       DeviceServices::TimePoint now = localTime("2026-12-24 12:00:00"))
    {
        // Clock and stored values have to be in place before the load, because the shop decides on
        // its start whether the daily card is open.
        device.setClockOverride(now);
        if (stored)
            stored(store);
        // The builder is kept and runs again on later loads, so `more` is captured by value. It
        // also holds `this`, so the fixture must stay at one address.
        rt.scenes().registerScene({"shop", -1, [this, more](Scene& s) {
                                       // object() creates through this pointer, so it is set
                                       // before build(). `more` comes last and can therefore use
                                       // the finished shop.
                                       scene = &s;
                                       build();
                                       if (more)
                                           more(s, *this);
                                   }});
        rt.scenes().loadSceneNow("shop");
        frames(1);
    }

    void build()
    {
        balance = &object("Balance").addComponent<Label>();
        // Marks start hidden and buttons shown, the look of a card not yet taken, so dailyTaken()
        // turns true only if something switches both.
        dailyMark = &object("DailyTaken", false);
        dailyButton = &object("DailyCollect");
        dailyCard = &object("DailyCard").addComponent<UiImage>();
        badge = &object("DailyBadge", false);
        instaMark = &object("InstaTaken", false);
        instaButton = &object("InstaFollow");
        instaCard = &object("InstaCard").addComponent<UiImage>();
        rate = &object("Rate");
        feedback = &object("Feedback", false);
        feedbackText = &feedback->addComponent<Label>();
        // The callback wires the objects made above into the shop, which is why the shop is
        // created last.
        shop = &object("Shop").addComponent<ShopManager>([&](ShopManager& m) {
            m.playercoinText = {Ref<Label>(balance)};
            m.collectedCoins = Ref<GameObject>(dailyMark);
            m.getFreeCoins = Ref<GameObject>(dailyButton);
            m.freeCoinsPerDayCard = Ref<UiImage>(dailyCard);
            m.freeCoinDailyImg = Ref<GameObject>(badge);
            m.collectInstaBtn = Ref<GameObject>(instaMark);
            m.followInstaBtn = Ref<GameObject>(instaButton);
            m.InstaCard = Ref<UiImage>(instaCard);
            m.rateGiftCoins = Ref<GameObject>(rate);
            m.feedbackCurrancy = Ref<GameObject>(feedback);
            m.amountCurrancyFeedback = Ref<Label>(feedbackText);
            m.deafaultCardColor = Color(0, 0, 1, 1);
            m.purshaceCardColor = Color(0.5f, 0.5f, 0.5f, 1);
        });
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame);
    }
    // Rounds to the nearest whole frame: 1.1 s at 60 frames a second is 66. Without the 0.5, a
    // quotient a hair under 66 would be cut to 65.
    void seconds(double s) { frames(int(s / kFrame + 0.5)); }
    // Entering the menu again: a fresh scene on the same store and clock.
    void restart()
    {
        rt.scenes().loadSceneNow("shop");
        frames(1);
    }
    // Asks for both halves, so a card with only its mark or only its button switched does not
    // count as taken.
    bool dailyTaken() const { return dailyMark->activeSelf() && !dailyButton->activeSelf(); }
};

} // namespace hf::test
