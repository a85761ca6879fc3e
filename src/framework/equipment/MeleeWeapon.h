#pragma once
// A weapon that swings: each use picks one of its swings, plays it, and a
// moment later casts a sphere along a fresh use ray; what the sphere meets
// first takes the swing's damage and push.
#include "framework/equipment/EquipmentItem.h"
#include "framework/equipment/MeleeWeaponInfo.h"
#include "platform/core/Sequence.h"

#include <memory>
#include <span>
#include <vector>

namespace Travane
{

class MeleeWeapon : public EquipmentItem
{
    HF_COMPONENT(MeleeWeapon)

public:
    const int32_t animHash_SwingSpeed = hf::Animator::stringToHash("Swing Speed");
    const int32_t animHash_SwingIndex = hf::Animator::stringToHash("Swing Index");
    const int32_t animHash_Swing = hf::Animator::stringToHash("Swing");

    void Initialize(EquipmentHandler& eHandler) override;
    bool TryUseOnce(std::span<const Ray> itemUseRays, int useType) override;
    bool TryUseContinuously(std::span<const Ray> itemUseRays, int useType) override;
    // True when it hit something.
    virtual bool SphereCast(const Ray& itemUseRay, const SwingData& swing);

    // The settings as a melee weapon's (defaults of its own when the scene
    // gave none or another kind).
    MeleeWeaponInfo& MWInfo();
    // The first swing of the list, or a default one for an empty list.
    const SwingData& FirstSwing();

protected:
    // The asset made when the scene gave none.
    virtual std::shared_ptr<MeleeWeaponInfo> MakeDefaultInfo() const;
    void AddCamForces(const RecoilForce& force);

    std::shared_ptr<MeleeWeaponInfo> m_MW;
    // None yet: a sequence starts at the first swing.
    int m_LastFreeSwing = -1;
    float m_NextResetSwingSelectionTime = 0.0f;

private:
    int SelectSwing(float now);
    hf::Sequence C_Cast(int swingIndex);

    // Swing indices in picking order; the selection reorders this rather
    // than the shared list, so "the first swing" stays the authored first.
    std::vector<int> m_SwingOrder;
};

} // namespace Travane
