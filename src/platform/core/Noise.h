#pragma once

namespace hf
{
// Classic 2D gradient noise mapped into 0..1 (0.5 on lattice points).
float PerlinNoise(float x, float y);
} // namespace hf
