#pragma once
// The held firearm's display: its icon, one bullet picture per cartridge of
// the magazine (spent ones dark, the last ones red), the cartridges in
// storage, a reload hint and the fire mode.
#include "framework/hud/HeldWeaponAmmo.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Draw2D.h"

#include <functional>
#include <string>
#include <vector>

namespace hf
{
class CanvasGroup;
class GridLayoutGroup;
class Label;
class UiImage;
} // namespace hf

namespace Travane
{

class Player;

struct ItemInfo;

struct BulletDisplayer
{
    std::string BulletItem;
    hf::Vec2 BulletSpriteSize{12, 36};
    hf::Vec2 LayoutGroupSpacing{3, 3};
    int XOffset = 0;
    float BulletLineWidth = 300.0f;
};

struct AmmoAmountDisplayer
{
    hf::Ref<hf::Label> StorageTxt;
    // Bullet pictures made; the largest magazine shown in full.
    int MaxMagSize = 30;
    float LowAmmoPercent = 30.0f;
    std::string AmmoTypeProperty = "Ammo Type";
    hf::Ref<hf::GridLayoutGroup> BulletsLayoutGroup;
    hf::Ref<hf::UiImage> BulletTemplateImg;
    hf::Color NormalBulletColor{1, 1, 1, 1};
    hf::Color LowAmmoBulletColor{1, 0, 0, 1};
    hf::Color BulletConsumedColor{0, 0, 0, 1};
    std::vector<BulletDisplayer> BulletDisplayers;
    hf::Ref<hf::UiImage> ReloadMessage;
    std::vector<hf::Ref<hf::UiImage>> BulletImages;
};

struct FireModeDisplayer
{
    hf::Ref<hf::UiImage> FireModeImage;
    std::string FireModeProperty = "Fire Mode";
    hf::TextureId SafetyModeSprite = 0;
    hf::TextureId SemiAutoModeSprite = 0;
    hf::TextureId FullAutoModeSprite = 0;
    hf::TextureId BurstModeSprite = 0;
};

class UI_WeaponInfo : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_WeaponInfo)

public:
    const int32_t animHash_FireModeChanged = hf::Animator::stringToHash("Fire Mode Changed");
    const int32_t animHash_AmmoConsumed = hf::Animator::stringToHash("Ammo Consumed");
    const int32_t animHash_Show = hf::Animator::stringToHash("Show");

    // Set in the scene. The animator is optional; the group shows and hides
    // the display when there is none.
    hf::Ref<hf::Animator> m_Animator;
    hf::Ref<hf::CanvasGroup> m_ShowGroup;
    hf::Ref<hf::UiImage> m_WeaponIconImg;
    // Shown while the held weapon reloads (optional).
    hf::Ref<hf::CanvasGroup> m_ReloadingGroup;
    AmmoAmountDisplayer m_AmmoDisplayer;
    FireModeDisplayer m_FireModeDisplayer;
    HeldWeaponReader m_ReadWeapon = ReadProjectileWeapon;
    // Icon of an item type; none: pictures stay as they are.
    std::function<hf::TextureId(const ItemInfo*)> m_IconFor;

    void OnPostAttachment() override;
    void lateUpdate() override;
    void onDestroy() override;

    void OnChangeItem(const hf::Ref<EquipmentItem>& eItem);
    void UpdateAmmoAmountUI(const HeldWeaponAmmo& ammoInfo);
    void UpdateAmmoTypeUI();
    void UpdateFireModeUI();
    void UpdateReloadMessage(int newCountInMagazine);

    bool Shown() const { return m_Shown; }
    bool HasWeapon() const { return m_Weapon.has_value(); }
    const HeldWeaponAmmo* Weapon() const { return m_Weapon ? &*m_Weapon : nullptr; }
    // The fire mode bits shown; 0 when none.
    int FireMode() const { return m_ShownFireMode; }
    bool ReloadHintShown() const;
    int ConsumedShots() const { return m_ConsumedShots; }

private:
    void MakeBulletImages();
    void SetShown(bool show);
    void OnChangeUseMode();
    bool LowAmmo(int inMagazine) const;
    void ColourBullets(int from, int to, hf::Color color);

    std::optional<HeldWeaponAmmo> m_Weapon;
    bool m_IsNewWeapon = false;
    bool m_Shown = false;
    int m_ShownFireMode = 0;
    int m_ReadFireMode = 0;
    int m_ConsumedShots = 0;
    hf::Ref<EquipmentItem> m_HeldItem;
    hf::Ref<Travane::Player> m_Listened;
};

} // namespace Travane
