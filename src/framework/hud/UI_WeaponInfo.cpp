/*
 * Shows the held weapon's icon, magazine, stored ammunition and fire mode. OnChangeItem takes a
 * reading through m_ReadWeapon, caches it in m_Weapon and redraws every part; lateUpdate reads
 * again each frame and redraws what differs from the cache. m_IsNewWeapon is set while a newly
 * held weapon is drawn, so its count is not taken for a shot or a reload. The bullet pictures are
 * made once from a template and reused for each weapon.
 */
#include "framework/hud/UI_WeaponInfo.h"

#include "framework/core/Player.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/hud/UIManager.h"
#include "framework/items/ItemDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

namespace Travane
{

namespace
{
int FireModeOf(const ItemPtr& item, const std::string& property)
{
    // A missing item or property reads as 0, which matches none of the modes in UpdateFireModeUI.
    const ItemProperty* p = item ? item->GetProperty(property) : nullptr;
    return p ? p->Integer() : 0;
}
} // namespace

void UI_WeaponInfo::OnPostAttachment()
{
    Travane::Player* player = UIManager() ? UIManager()->Player() : nullptr;
    // m_Listened prevents a second subscription when attachment repeats, and tells onDestroy which
    // player to leave.
    if (player && !m_Listened)
    {
        player->ActiveEquipmentItem.AddChangeListener({this, &UI_WeaponInfo::OnChangeItem});
        player->ChangeUseMode.AddListener({this, &UI_WeaponInfo::OnChangeUseMode});
        m_Listened = hf::Ref<Travane::Player>(player);
    }
    // The pictures must exist before OnChangeItem, which colours them and switches them on.
    MakeBulletImages();
    SetShown(false);
    // An item already in hand at attachment is shown by calling the handler directly.
    if (player)
        OnChangeItem(player->ActiveEquipmentItem.Get());
}

void UI_WeaponInfo::onDestroy()
{
    if (Travane::Player* player = m_Listened.get())
    {
        player->ActiveEquipmentItem.RemoveChangeListener({this, &UI_WeaponInfo::OnChangeItem});
        player->ChangeUseMode.RemoveListener({this, &UI_WeaponInfo::OnChangeUseMode});
    }
}

void UI_WeaponInfo::MakeBulletImages()
{
    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    hf::UiImage* bullet = a.BulletTemplateImg.get();
    // A filled list means the copies were already made, so repeated attachment adds no more.
    if (!bullet || !a.BulletImages.empty())
        return;
    hf::GameObject& source = bullet->gameObject();
    hf::Transform* grid = source.transform().parent();
    const hf::RectTransform* shape = bullet->rectTransform();
    // The copies are a fixed pool. For a magazine larger than MaxMagSize the later loops stop at
    // the end of the list.
    for (int i = 0; i < a.MaxMagSize; ++i)
    {
        hf::GameObject& copy = source.scene().createObject("Bullet" + std::to_string(i), grid);
        copy.addComponent<hf::RectTransform>([&](hf::RectTransform& r) {
            if (shape)
                r.sizeDelta = shape->sizeDelta;
        });
        hf::UiImage& image = copy.addComponent<hf::UiImage>([&](hf::UiImage& img) {
            img.sprite = bullet->sprite;
            img.color = bullet->color;
            img.raycastTarget = false;
        });
        a.BulletImages.emplace_back(&image);
    }
    // The template is hidden once copied, or it would show as an extra bullet in the grid.
    source.setActive(false);
}

void UI_WeaponInfo::SetShown(bool show)
{
    m_Shown = show;
    if (hf::Animator* animator = m_Animator.get())
        animator->setBool(animHash_Show, show);
    if (hf::CanvasGroup* group = m_ShowGroup.get())
        group->alpha = show ? 1.0f : 0.0f;
}

void UI_WeaponInfo::OnChangeItem(const hf::Ref<EquipmentItem>& eItem)
{
    m_HeldItem = eItem;
    // Cleared first, so that with no item or no reader the check below hides the widget instead of
    // showing the former weapon.
    m_Weapon.reset();
    if (EquipmentItem* item = eItem.get(); item && m_ReadWeapon)
        m_Weapon = m_ReadWeapon(*item);
    m_IsNewWeapon = true;
    if (!m_Weapon || !m_Weapon->AmmoEnabled)
    {
        SetShown(false);
        return;
    }
    SetShown(true);
    if (hf::UiImage* icon = m_WeaponIconImg.get(); icon && m_IconFor && m_Weapon->Item)
        icon->sprite = m_IconFor(m_Weapon->Item->Info());
    // The cache is passed as its own reading, so the old and new counts are equal and this call
    // just draws them.
    UpdateAmmoAmountUI(*m_Weapon);
    UpdateAmmoTypeUI();
    UpdateFireModeUI();
    // Lowered only after UpdateFireModeUI, which treats a new weapon without a fire mode
    // differently.
    m_IsNewWeapon = false;
}

void UI_WeaponInfo::lateUpdate()
{
    EquipmentItem* item = m_HeldItem.get();
    if (!item || !m_Weapon || !m_ReadWeapon)
        return;
    const std::optional<HeldWeaponAmmo> now = m_ReadWeapon(*item);
    if (!now)
        return;
    // The fire mode comes from an item property and not from the ammunition counts, so it is
    // tracked separately.
    const int fireMode = FireModeOf(now->Item, m_FireModeDisplayer.FireModeProperty);
    const bool fireModeChanged = fireMode != m_ReadFireMode;
    m_ReadFireMode = fireMode;
    // The comparison must come before UpdateAmmoAmountUI, which overwrites the cached counts.
    if (now->CurrentInMagazine != m_Weapon->CurrentInMagazine || now->CurrentInStorage != m_Weapon->CurrentInStorage ||
        now->MagazineSize != m_Weapon->MagazineSize)
        UpdateAmmoAmountUI(*now);
    // Copied here because UpdateAmmoAmountUI stores only the counts.
    m_Weapon->Reloading = now->Reloading;
    if (hf::CanvasGroup* reloading = m_ReloadingGroup.get())
        reloading->alpha = now->Reloading ? 1.0f : 0.0f;
    if (fireModeChanged)
        UpdateFireModeUI();
}

void UI_WeaponInfo::OnChangeUseMode() { UpdateFireModeUI(); }

bool UI_WeaponInfo::LowAmmo(int inMagazine) const
{
    const int m = m_Weapon ? m_Weapon->MagazineSize : 0;
    // The limit itself counts as low: at 25 percent of a 40-round magazine, 10 rounds are low and
    // 11 are not. Without a weapon the limit is 0.
    return float(inMagazine) <= m_AmmoDisplayer.LowAmmoPercent / 100.0f * float(m);
}

void UI_WeaponInfo::ColourBullets(int from, int to, hf::Color color)
{
    std::vector<hf::Ref<hf::UiImage>>& images = m_AmmoDisplayer.BulletImages;
    // The range excludes its end and is cut to the pictures that exist, so callers may pass a
    // magazine size beyond the pool.
    for (int i = std::max(0, from); i < std::min(to, int(images.size())); ++i)
        if (hf::UiImage* image = images[size_t(i)].get())
            image->color = color;
}

void UI_WeaponInfo::UpdateAmmoAmountUI(const HeldWeaponAmmo& ammoInfo)
{
    if (!m_Weapon)
        return;
    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    const int previous = m_Weapon->CurrentInMagazine;
    const int n = ammoInfo.CurrentInMagazine;
    const int m = ammoInfo.MagazineSize;
    // This is the number of spent rounds. With 12 left of 30 it is 18, so pictures 0 to 17 get the
    // consumed colour and 18 to 29 the normal one.
    const int k = m - n;
    m_Weapon->CurrentInMagazine = n;
    m_Weapon->CurrentInStorage = ammoInfo.CurrentInStorage;
    // Stored before LowAmmo is called, since that reads the magazine size from the cache.
    m_Weapon->MagazineSize = m;
    if (!m_IsNewWeapon)
    {
        if (n < previous)
        {
            // A drop counts once per reading, however many rounds it covers.
            ++m_ConsumedShots;
            if (hf::Animator* animator = m_Animator.get())
                animator->setTrigger(animHash_AmmoConsumed);
        }
        else if (n > previous)
            ColourBullets(k, m, a.NormalBulletColor);
    }
    ColourBullets(0, m, a.BulletConsumedColor);
    ColourBullets(k, m, a.NormalBulletColor);
    const bool low = LowAmmo(n);
    for (hf::Ref<hf::UiImage>& ref : a.BulletImages)
        if (hf::UiImage* image = ref.get())
        {
            // Only normal pictures turn to the low colour, so spent ones keep theirs. The other
            // branch also restores pictures beyond this magazine that an earlier weapon left in
            // the low colour.
            if (low && image->color == a.NormalBulletColor)
                image->color = a.LowAmmoBulletColor;
            else if (!low && image->color == a.LowAmmoBulletColor)
                image->color = a.NormalBulletColor;
        }
    if (hf::Label* storage = a.StorageTxt.get())
        storage->setText(std::to_string(ammoInfo.CurrentInStorage));
    UpdateReloadMessage(n);
}

void UI_WeaponInfo::UpdateReloadMessage(int newCountInMagazine)
{
    if (hf::UiImage* hint = m_AmmoDisplayer.ReloadMessage.get())
        hint->gameObject().setActive(LowAmmo(newCountInMagazine));
}

bool UI_WeaponInfo::ReloadHintShown() const
{
    const hf::UiImage* hint = m_AmmoDisplayer.ReloadMessage.get();
    return hint && hint->gameObject().activeSelf();
}

void UI_WeaponInfo::UpdateAmmoTypeUI()
{
    if (!m_Weapon || !m_Weapon->Item)
        return;
    AmmoAmountDisplayer& a = m_AmmoDisplayer;
    const ItemProperty* type = m_Weapon->Item->GetProperty(a.AmmoTypeProperty);
    // The property holds an item id, and the name found through it selects the matching displayer.
    // If any lookup fails, the pictures and layout stay as they were.
    const ItemInfo* ammo = type ? ItemDatabase::GetItemById(type->ItemId()) : nullptr;
    if (!ammo)
        return;
    const auto displayer = std::find_if(a.BulletDisplayers.begin(), a.BulletDisplayers.end(),
                                        [&](const BulletDisplayer& d) { return d.BulletItem == ammo->Name(); });
    if (displayer == a.BulletDisplayers.end())
        return;
    // Everything is hidden first, so a 12-round magazine after a 30-round one does not leave 18
    // extra pictures showing.
    for (hf::Ref<hf::UiImage>& ref : a.BulletImages)
        if (hf::UiImage* image = ref.get())
            image->gameObject().setActive(false);
    const ItemInfo* bulletItem = ItemDatabase::GetItemByName(displayer->BulletItem);
    const int m = std::min(m_Weapon->MagazineSize, int(a.BulletImages.size()));
    for (int i = 0; i < m && bulletItem; ++i)
        if (hf::UiImage* image = a.BulletImages[size_t(i)].get())
        {
            if (m_IconFor)
                image->sprite = m_IconFor(bulletItem);
            image->gameObject().setActive(true);
        }
    if (hf::GridLayoutGroup* grid = a.BulletsLayoutGroup.get())
    {
        grid->cellSize = displayer->BulletSpriteSize;
        grid->spacing = displayer->LayoutGroupSpacing;
        grid->padding.right = float(displayer->XOffset);
        if (hf::RectTransform* rect = grid->gameObject().getComponent<hf::RectTransform>())
            rect->sizeDelta.x = displayer->BulletLineWidth;
    }
}

void UI_WeaponInfo::UpdateFireModeUI()
{
    if (!m_Weapon)
        return;
    FireModeDisplayer& f = m_FireModeDisplayer;
    hf::UiImage* image = f.FireModeImage.get();
    const ItemPtr& item = m_Weapon->Item;
    // A new weapon without the property gets a transparent picture and mode 0, and the animator is
    // not triggered.
    if (m_IsNewWeapon && (!item || !item->HasProperty(f.FireModeProperty)))
    {
        if (image)
            image->color = hf::Color(1, 1, 1, 0);
        m_ShownFireMode = 0;
        return;
    }
    if (image)
        image->color = hf::Color::white();
    if (hf::Animator* animator = m_Animator.get())
        animator->setTrigger(animHash_FireModeChanged);
    const int mode = FireModeOf(item, f.FireModeProperty);
    // Recorded here too, so that when ChangeUseMode arrives first, lateUpdate does not see the
    // same change and trigger the animation again.
    m_ReadFireMode = mode;
    const hf::TextureId pictures[] = {f.SafetyModeSprite, f.SemiAutoModeSprite, f.BurstModeSprite, f.FullAutoModeSprite};
    // Values and pictures pair up by index, so mode 4 takes the third picture. A value not listed
    // leaves the shown mode and picture unchanged.
    const int modes[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i)
        if (mode == modes[i])
        {
            m_ShownFireMode = mode;
            if (image)
                image->sprite = pictures[i];
        }
}

} // namespace Travane
