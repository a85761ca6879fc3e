#pragma once
// How a projectile weapon fires and reloads. Fire modes are bits, so a
// weapon's settings can offer several at once.
namespace Travane
{

enum class FireMode : int
{
    None = 0,
    Safety = 1,
    SemiAuto = 2,
    Burst = 4,
    FullAuto = 8,
    All = 15,
};

constexpr int FireModeBits(FireMode mode) { return int(mode); }

enum class ReloadType
{
    // The whole magazine in one go.
    Once = 0,
    // Cartridge by cartridge.
    Progressive = 1,
};

} // namespace Travane
