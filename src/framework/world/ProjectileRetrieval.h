#pragma once
// Lets the player pick a spent arrow or bolt back: once its projectile is
// done (stuck or lying about) an interaction adds m_ItemName to the
// interacting entity's inventory and removes the projectile. Before that it
// offers nothing.
#include "framework/player/InteractiveObject.h"

#include <string>

namespace Travane
{

class ShaftedProjectile;

class ProjectileRetrieval : public InteractiveObject
{
    HF_COMPONENT(ProjectileRetrieval)

public:
    // Set in the scene.
    std::string m_ItemName;
    int m_Amount = 1;

    void awake() override;
    void update() override;
    void OnInteractionStart(Humanoid* humanoid) override;

    int TimesRetrieved() const { return m_Retrieved; }

private:
    hf::Ref<ShaftedProjectile> m_Projectile;
    int m_Retrieved = 0;
};

} // namespace Travane
