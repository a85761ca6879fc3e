#pragma once
// The first-person arms: their animator, which the handler drives alongside
// the held item's, and the arm meshes, which render with the held item's
// field of view and can be switched between arm sets.
#include "framework/core/PlayerComponent.h"
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace Travane
{

class EquipmentHandler;

class FPArmsHandler : public PlayerComponent
{
    HF_COMPONENT(FPArmsHandler)

public:
    struct ArmRenderer
    {
        std::shared_ptr<hf::Mesh> Mesh;
        std::vector<std::shared_ptr<hf::Material>> Materials;
    };
    struct FPArmsInfo
    {
        std::string Name;
        ArmRenderer LeftArm;
        ArmRenderer RightArm;
    };

    // Set in the scene.
    hf::Ref<hf::Animator> m_Animator;
    hf::Ref<EquipmentHandler> m_EquipmentHandler;
    std::string m_FovProperty = "_FOV";
    hf::Ref<hf::MeshRenderer> m_LeftArm;
    hf::Ref<hf::MeshRenderer> m_RightArm;
    std::vector<FPArmsInfo> m_FPArms;

    hf::Animator* Animator() const { return m_Animator.get(); }
    // The next arm set in sequence.
    void UpdateArms();

    void start() override;
    void onDestroy() override;

private:
    void OnChangeItem();
    void SetFov(hf::MeshRenderer* arm, float fov) const;

    int m_CurrentArms = -1;
};

} // namespace Travane
