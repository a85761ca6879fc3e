#pragma once
// A compass in the hands: after every frame's animation its rose is turned
// by the player's heading away from north, so that it points north. North
// comes from the scene's WorldManager, else +z.
//
// The turn is added to the rose's local rotation each frame, so something
// (its animation, or RoseRotation() applied to a rest pose) must write that
// rotation every frame, or the turns add up.
#include "framework/equipment/CompassInfo.h"
#include "framework/equipment/EquipmentItem.h"
#include "platform/core/Ref.h"

#include <memory>

namespace Travane
{

class Compass : public EquipmentItem
{
    HF_COMPONENT(Compass)

public:
    struct CompassSettings
    {
        hf::Ref<hf::Transform> CompassRose;
    };

    // Set in the scene.
    CompassSettings m_CompassSettings;

    void Initialize(EquipmentHandler& eHandler) override;
    void lateUpdate() override;

    // Euler degrees added to the rose in the last frame.
    hf::Vec3 RoseRotation() const { return m_CurrentRoseRotation; }
    // The turn, in Euler degrees, that shows north to a player facing `forward`.
    static hf::Vec3 RoseRotationFor(hf::Vec3 forward, hf::Vec3 north, hf::Vec3 axis);

private:
    std::shared_ptr<CompassInfo> m_CompassInfo;
    hf::Vec3 m_CurrentRoseRotation;
    hf::Vec3 m_NorthDirection{0.0f, 0.0f, 1.0f};
};

} // namespace Travane
