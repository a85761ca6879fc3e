/*
 * Adds the current values of the on-screen widgets to the state dump. InstallFrameworkHudDump
 * registers one contributor with the dump registry; at each dump it takes the scene active at that
 * moment and hands it to DumpFrameworkHud. That passes a single JSON object through the Dump
 * functions, which look widgets up by type and add entries for those they find. A missing key
 * therefore means that the widget, or the part of it being read, was not found, not that its value
 * is zero.
 */
#include "framework/hud/FrameworkHudDump.h"

#include "framework/hud/UI_CrosshairManager.h"
#include "framework/hud/UI_DamageGUI.h"
#include "framework/hud/UI_HealsInfo.h"
#include "framework/hud/UI_MessageDisplayer.h"
#include "framework/hud/UI_PlayerDeath.h"
#include "framework/hud/UI_PlayerInteraction.h"
#include "framework/hud/UI_PlayerVitals.h"
#include "framework/hud/UI_ScreenFader.h"
#include "framework/hud/UI_WeaponInfo.h"
#include "framework/player/PostProcessingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Travane
{

namespace
{

// Empty marker: its presence among the runtime's services records that the contributor is already
// registered.
class FrameworkHudDumpInstalled : public hf::RuntimeService
{};

// Two bare numbers in braces become a JSON array, [x, y], not an object.
nlohmann::json Vec2Json(hf::Vec2 v) { return {hf::dumpFloat(v.x), hf::dumpFloat(v.y)}; }

// A crosshair without a spring has no size or spread keys. Spread is measured along x alone: a
// spring at x = 30 with a rest position of 20 gives 10, and one at rest gives 0.
nlohmann::json CrosshairJson(UI_Crosshair& c)
{
    nlohmann::json j;
    j["id"] = c.CrosshairID;
    j["alpha"] = hf::dumpFloat(c.Alpha());
    j["color"] = hf::dumpColor(c.CurrentColor());
    if (const UI_Spring* spring = c.Spring())
    {
        j["size"] = Vec2Json(spring->Position());
        // How far the frame is open past its rest size.
        j["spread"] = hf::dumpFloat(spring->Position().x - spring->RestPosition().x);
    }
    return j;
}

// Crosshair and hitmarker are the same type and share CrosshairJson. Either may be unassigned, and
// then only its own key is left out.
void DumpCrosshairs(hf::Scene& scene, nlohmann::json& hud)
{
    UI_CrosshairManager* manager = scene.findObjectOfType<UI_CrosshairManager>(true);
    if (!manager)
        return;
    if (UI_Crosshair* c = manager->m_Crosshair.get())
        hud["Crosshair"] = CrosshairJson(*c);
    if (UI_Crosshair* c = manager->m_Hitmarker.get())
        hud["Hitmarker"] = CrosshairJson(*c);
}

nlohmann::json BarJson(const PlayerStatHUD& bar)
{
    return {{"value", hf::dumpFloat(bar.Stat())},
            {"fill", hf::dumpFloat(bar.Fill())},
            {"trailing", bar.TrailingActive()},
            {"trailingFill", hf::dumpFloat(bar.TrailingFill())}};
}

// Where the hit came from, as the indicator shows it.
const char* Side(float angle)
{
    // The limits belong to front and behind: 45 and -45 read as front, 135 and -135 as behind.
    // Between them the sign decides, so 90 is left and -90 is right. Angles are taken as signed:
    // 350 would read as behind.
    if (std::abs(angle) <= 45.0f)
        return "front";
    if (std::abs(angle) >= 135.0f)
        return "behind";
    return angle > 0.0f ? "left" : "right";
}

void DumpVitals(hf::Scene& scene, nlohmann::json& hud)
{
    if (UI_PlayerVitals* vitals = scene.findObjectOfType<UI_PlayerVitals>(true))
    {
        hud["HealthBar"] = BarJson(vitals->m_HealthHUD);
        hud["StaminaBar"] = BarJson(vitals->m_StaminaHUD);
    }
    if (UI_DamageGUI* damage = scene.findObjectOfType<UI_DamageGUI>(true))
    {
        hud["BloodOverlay"] = {{"alpha", hf::dumpFloat(damage->m_BloodScreenFader.Alpha())}};
        const float angle = damage->IndicatorAngle();
        hud["DamageIndicator"] = {{"alpha", hf::dumpFloat(damage->m_DamageIndicatorFader.Alpha())},
                                  {"angle", hf::dumpFloat(angle)},
                                  {"side", Side(angle)}};
    }
    if (UI_HealsInfo* heals = scene.findObjectOfType<UI_HealsInfo>(true))
    {
        // An unassigned hint canvas counts as not shown; otherwise the hint is on once its alpha
        // is above one half.
        const hf::CanvasGroup* hint = heals->m_HealCanvas.get();
        hud["HealsInfo"] = {{"count", heals->Count()}, {"lowHealthHint", hint && hint->alpha > 0.5f}};
    }
    if (UI_PlayerDeath* death = scene.findObjectOfType<UI_PlayerDeath>(true))
        hud["DeathFade"] = {{"interfaceAlpha", hf::dumpFloat(death->Alpha())}};
    if (UI_ScreenFader* fader = scene.findObjectOfType<UI_ScreenFader>(true))
        if (const hf::UiImage* image = fader->m_Image.get())
            hud["ScreenFader"] = {{"alpha", hf::dumpFloat(image->color.a)}};
}

// The modes are single bits and exactly one is expected: 4 gives burst, while 0 or a combination
// such as 6 falls through to none.
const char* FireModeName(int mode)
{
    switch (mode)
    {
    case 1:
        return "safety";
    case 2:
        return "semi-auto";
    case 4:
        return "burst";
    case 8:
        return "full-auto";
    default:
        return "none";
    }
}

void DumpWeapon(hf::Scene& scene, nlohmann::json& hud)
{
    UI_WeaponInfo* info = scene.findObjectOfType<UI_WeaponInfo>(true);
    if (!info)
        return;
    // Taking this reference creates the entry, so the key exists whenever the display does, even
    // while it is hidden.
    nlohmann::json& j = hud["AmmunitionDisplay"];
    j["shown"] = info->Shown();
    // The ammunition keys are written only while the display is up and has a weapon to read;
    // otherwise they are absent rather than zero. With 12 in the magazine and 48 stored, the text
    // is "12 / 48".
    if (const HeldWeaponAmmo* weapon = info->Weapon(); weapon && info->Shown())
    {
        j["magazine"] = weapon->CurrentInMagazine;
        j["magazineSize"] = weapon->MagazineSize;
        j["storage"] = weapon->CurrentInStorage;
        j["reloading"] = weapon->Reloading;
        j["text"] = std::to_string(weapon->CurrentInMagazine) + " / " + std::to_string(weapon->CurrentInStorage);
    }
    j["reloadHint"] = info->ReloadHintShown();
    j["fireMode"] = FireModeName(info->FireMode());
}

void DumpInteraction(hf::Scene& scene, nlohmann::json& hud)
{
    if (UI_PlayerInteraction* prompt = scene.findObjectOfType<UI_PlayerInteraction>(true))
        hud["InteractionPrompt"] = {{"shown", prompt->GenericShown()},
                                    {"text", prompt->Text()},
                                    {"swapPanel", prompt->SwapShown()},
                                    {"progress", hf::dumpFloat(prompt->Progress())}};
    if (UI_MessageDisplayer* messages = scene.findObjectOfType<UI_MessageDisplayer>(true))
    {
        // Made an array up front, so that having no messages gives [] instead of null.
        nlohmann::json list = nlohmann::json::array();
        for (const UI_MessageDisplayer::Shown& m : messages->Messages())
            list.push_back({{"text", m.text}, {"alpha", hf::dumpFloat(m.alpha)}});
        hud["Messages"] = std::move(list);
    }
}

void DumpScreenEffects(hf::Scene& scene, nlohmann::json& hud)
{
    if (PostProcessingManager* effects = scene.findObjectOfType<PostProcessingManager>(true))
        hud["ScreenEffects"] = {{"saturation", hf::dumpFloat(effects->Saturation())},
                                {"aimBlur", effects->MainDepthOfField()},
                                {"worldBlur", effects->WorldDepthOfField()}};
}

} // namespace

// Gathers into a local object first, so a scene with none of these widgets leaves no FrameworkHud
// key in the state.
void DumpFrameworkHud(hf::Scene& scene, nlohmann::json& state)
{
    nlohmann::json hud = nlohmann::json::object();
    DumpCrosshairs(scene, hud);
    DumpVitals(scene, hud);
    DumpWeapon(scene, hud);
    DumpInteraction(scene, hud);
    DumpScreenEffects(scene, hud);
    if (!hud.empty())
        state["FrameworkHud"] = std::move(hud);
}

void InstallFrameworkHudDump(hf::Runtime& runtime)
{
    // Without a registry this returns before the marker is added, so a later call, made once the
    // registry exists, can still install.
    auto* registry = runtime.service<hf::DumpRegistry>();
    if (!registry || runtime.service<FrameworkHudDumpInstalled>())
        return;
    runtime.addService<FrameworkHudDumpInstalled>();
    // The contributor keeps this pointer and asks for the active scene at each dump, because the
    // scene may have changed since installation. The runtime must outlive the registered function.
    hf::Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) {
        if (hf::Scene* scene = rt->scenes().activeScene())
            DumpFrameworkHud(*scene, state);
    });
}

} // namespace Travane
