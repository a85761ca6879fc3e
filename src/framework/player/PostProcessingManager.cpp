/*
 * Drives saturation and depth of field on private copies of two volume profiles, in answer to
 * player and interface events. start makes the copies, keeps raw pointers to their settings and
 * then subscribes; the handlers write through those pointers. Death starts a sequence that runs
 * until m_PlayerDead is cleared. onDestroy unsubscribes and hands the volumes their shared
 * profiles back.
 */
#include "framework/player/PostProcessingManager.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/hud/GameManager.h"
#include "framework/hud/UIManager.h"
#include "platform/core/Clock.h"

#include <algorithm>

namespace Travane
{

namespace
{
constexpr const char* DeathAnimName = "C_DeathAnim";

// The volume's own copy of its profile; the shared one is returned.
std::shared_ptr<hf::PostProcessProfile> TakePrivateCopy(hf::PostProcessVolume* volume,
                                                       std::shared_ptr<hf::PostProcessProfile>& privateCopy)
{
    // Without a volume or profile the private copy stays empty, so the settings pointers taken
    // from it in start stay null and the effects do nothing.
    if (!volume || !volume->profile)
        return nullptr;
    std::shared_ptr<hf::PostProcessProfile> shared = volume->profile;
    // The effects write to the profile at run time; the copy keeps those writes out of the shared
    // one.
    privateCopy = std::make_shared<hf::PostProcessProfile>(*shared);
    volume->profile = privateCopy;
    return shared;
}
} // namespace

void PostProcessingManager::start()
{
    m_EditorMainProfile = TakePrivateCopy(m_MainPPVolume.get(), m_MainProfile);
    m_EditorWorldProfile = TakePrivateCopy(m_WorldPPVolume.get(), m_WorldProfile);
    if (m_MainProfile)
    {
        // These pointers reach into the copy, so they are valid only as long as m_MainProfile
        // holds it.
        m_ColorGrading = &m_MainProfile->colorGrading;
        m_DefaultSaturation = m_ColorGrading->saturation;
        m_MainDepthOfField = &m_MainProfile->depthOfField;
    }
    if (m_WorldProfile)
        m_WorldDepthOfField = &m_WorldProfile->depthOfField;
    if (GameManager* manager = FrameworkContext::Of(*this).Find<GameManager>())
    {
        m_Player = manager->CurrentPlayer;
        m_UIManager = manager->CurrentInterface;
    }
    Listen(true);
}

void PostProcessingManager::onDestroy()
{
    Listen(false);
    // The shared profile is null when no copy was made, and the volume is then left as it is.
    if (hf::PostProcessVolume* volume = m_MainPPVolume.get(); volume && m_EditorMainProfile)
        volume->profile = m_EditorMainProfile;
    if (hf::PostProcessVolume* volume = m_WorldPPVolume.get(); volume && m_EditorWorldProfile)
        volume->profile = m_EditorWorldProfile;
}

// Adds or removes the same set of listeners. The two enable flags choose the set both times, so
// they must keep their values from start to onDestroy, or the removal will not match.
void PostProcessingManager::Listen(bool listen)
{
    using Self = PostProcessingManager;
    if (Travane::Player* player = m_Player.get())
    {
        if (listen)
        {
            player->Death.AddListener({this, &Self::DoDeathAnim});
            player->Respawn.AddListener({this, &Self::RestoreDefaultProfile});
        }
        else
        {
            player->Death.RemoveListener({this, &Self::DoDeathAnim});
            player->Respawn.RemoveListener({this, &Self::RestoreDefaultProfile});
        }
        if (m_EnableAimDOF && listen)
        {
            player->Aim.AddStartListener({this, &Self::On_AimStart});
            player->Aim.AddStopListener({this, &Self::On_AimStop});
        }
        else if (m_EnableAimDOF)
        {
            player->Aim.RemoveStartListener({this, &Self::On_AimStart});
            player->Aim.RemoveStopListener({this, &Self::On_AimStop});
        }
    }
    if (Travane::UIManager* root = m_UIManager.get(); root && m_EnableItemWheelDOF)
    {
        if (listen)
        {
            root->ItemWheel.AddStartListener({this, &Self::On_ItemWheelStart});
            root->ItemWheel.AddStopListener({this, &Self::On_ItemWheelStop});
        }
        else
        {
            root->ItemWheel.RemoveStartListener({this, &Self::On_ItemWheelStart});
            root->ItemWheel.RemoveStopListener({this, &Self::On_ItemWheelStop});
        }
    }
}

void PostProcessingManager::On_AimStart()
{
    const Travane::Player* player = m_Player.get();
    EquipmentItem* item = player ? player->ActiveEquipmentItem.Get().get() : nullptr;
    // An empty hand or an item without aim blur passes false, which also clears a blur that is
    // still on.
    EnableDOF(m_MainDepthOfField, item && item->EInfo().Aiming.UseAimBlur);
}

void PostProcessingManager::On_AimStop() { EnableDOF(m_MainDepthOfField, false); }
void PostProcessingManager::On_ItemWheelStart() { EnableDOF(m_WorldDepthOfField, true); }
void PostProcessingManager::On_ItemWheelStop() { EnableDOF(m_WorldDepthOfField, false); }

void PostProcessingManager::EnableDOF(hf::DepthOfFieldSettings* dofObject, bool enable)
{
    if (dofObject && dofObject->enabled != enable)
        dofObject->enabled = enable;
}

float PostProcessingManager::Saturation() const { return m_ColorGrading ? m_ColorGrading->saturation : 0.0f; }

void PostProcessingManager::DoDeathAnim()
{
    // Set before the sequence starts, because the sequence ends as soon as it finds the flag
    // clear.
    m_PlayerDead = true;
    startSequence(C_DeathAnim(), DeathAnimName);
}

// Only clears the flag; the running death sequence sees it on its next step and puts the default
// saturation back.
void PostProcessingManager::RestoreDefaultProfile() { m_PlayerDead = false; }

hf::Sequence PostProcessingManager::C_DeathAnim()
{
    if (!m_ColorGrading)
        co_return;
    float s = m_ColorGrading->saturation;
    // The fraction is scaled to the range of the saturation setting: -1 becomes -100.
    const float target = m_MinColorSaturation * 100.0f;
    // Reaching the target does not end the loop; it holds the drained colour until respawn.
    while (true)
    {
        if (!m_PlayerDead)
        {
            m_ColorGrading->saturation = m_DefaultSaturation;
            co_return;
        }
        // Closes a share of the remaining gap each frame. From 0 towards -100 at speed 1 and 0.02
        // s frames, s goes to -2, then -3.96. The clamp stops a long frame from overshooting.
        s += (target - s) * std::clamp(time().deltaTime() * m_DeathAnimSpeed, 0.0f, 1.0f);
        m_ColorGrading->saturation = s;
        co_await hf::NextFrame();
    }
}

} // namespace Travane
