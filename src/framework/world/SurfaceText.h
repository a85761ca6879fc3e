#pragma once
// Surface definitions as text, one file per surface under the surfaces
// folder:
//
//   surface Metal
//   textures Metal MetalPlate
//   # kind, then its sound and its particles as key=value
//   SoftFootstep body=ring tone=520 decay=0.09 bright=5000 gain=0.5 variants=3 particles=3 colour=1,0.8,0.4
//
// Sound keys: body (thud, ring, knock, rustle, splash, shatter), tone (Hz),
// decay (s), bright (low-pass Hz), gain (0..1), variants (clips). Particle
// keys: particles (count, 0 for none), speed (m/s), size (m), life (s),
// gravity, colour (r,g,b). A kind left out has no sound and no particles.
#include "framework/world/SurfaceInfo.h"
#include "platform/core/Math.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Travane
{

struct SurfaceSoundRecipe
{
    std::string body = "thud";
    float tone = 200.0f;
    float decay = 0.1f;
    float bright = 2500.0f;
    float gain = 0.7f;
    int variants = 3;
};

struct SurfaceParticles
{
    int count = 0;
    float speed = 1.5f;
    float size = 0.04f;
    float life = 0.6f;
    float gravity = 1.0f;
    hf::Color colour{0.6f, 0.6f, 0.6f, 1.0f};
};

struct SurfaceEffectDefinition
{
    bool defined = false;
    SurfaceSoundRecipe sound;
    SurfaceParticles particles;
};

struct SurfaceDefinition
{
    std::string name;
    std::vector<std::string> textures;
    std::array<SurfaceEffectDefinition, SurfaceEffectKinds> effects;
};

// Errors read "file:line: reason"; a file with errors gives no surface.
std::optional<SurfaceDefinition> ParseSurfaceText(std::string_view text, const std::string& fileName,
                                                  std::vector<std::string>& errors);

// Every "*.txt" of the folder, by file name; none for a missing folder.
std::vector<SurfaceDefinition> LoadSurfaceFolder(const std::string& folder, std::vector<std::string>& errors);

} // namespace Travane
