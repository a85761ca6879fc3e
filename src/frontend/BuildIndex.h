#pragma once
// The game's scenes by build index: the one place the numbers are spelled.
// A scene not built yet keeps its number here and is absent from the
// runner's scene table until it is.
namespace hf::BuildIndex
{

inline constexpr int Launch = 0;  // the opening
inline constexpr int Loading = 1; // hint and picture while the next scene loads
inline constexpr int Menu = 2;
inline constexpr int Tutorial = 3;
inline constexpr int Sewer = 4;
inline constexpr int Basement = 5;
inline constexpr int Maze = 6;
inline constexpr int Sandbox = 7; // the first-person framework's own scene

} // namespace hf::BuildIndex
