#pragma once
// The sandbox's displays under its interface root ("FrameworkHud"), in a
// "Displays" group that the death fade clears:
//
//   "BloodOverlay", "DamageIndicator"        UI_DamageGUI
//   "Crosshair", "Hitmarker"                 UI_CrosshairManager
//   "InteractionPrompt", "SwapPanel"         UI_PlayerInteraction
//   "Vitals": "HealthBar", "StaminaBar",
//             "HealsInfo", "LowHealthHint"   UI_PlayerVitals, UI_HealsInfo
//   "AmmunitionDisplay": "Bullets", "AmmoStorage", "FireModeDisplay",
//             "ReloadHint", "WeaponIcon"     UI_WeaponInfo
//   "Messages"                               UI_MessageDisplayer
//
// and the screen effects (saturation on death, blur while aiming and behind
// the item wheel) with the highlight of what the player looks at. They take
// the place of the interface's first dot crosshair and prompt.
namespace hf
{
class Scene;
}

namespace hf::sandbox
{

void buildSandboxDisplays(Scene& scene);

} // namespace hf::sandbox
