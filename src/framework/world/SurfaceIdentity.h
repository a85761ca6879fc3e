#pragma once
// On a collider's object: forces the surface of that collider, by the
// surface's name. An empty name means "no surface" (nothing plays).
#include "platform/core/Component.h"

#include <string>

namespace Travane
{

class SurfaceIdentity : public hf::Component
{
    HF_COMPONENT(SurfaceIdentity)

public:
    std::string m_Surface;
    const std::string& Surface() const { return m_Surface; }
};

} // namespace Travane
