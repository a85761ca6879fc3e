#pragma once
// The ground a body walks on, as its footsteps and landings sound.
namespace hf
{

enum class Surface
{
    Concrete,
    Metal,
    Water,
    Wood,
    Dirt
};
inline constexpr Surface kSurfaces[] = {Surface::Concrete, Surface::Metal, Surface::Water, Surface::Wood,
                                        Surface::Dirt};
// The surface's part of its sounds' names: "footstep_<name>_<n>", "land_<name>".
const char* surfaceName(Surface surface);

// Takes a footstep sound has on every surface, numbered from 1.
inline constexpr int kFootstepVariants = 4;

} // namespace hf
