#pragma once
// N×N rooms of 10 m carved by a randomised depth-first walk: walls 3 m high,
// 2 m wide doors 2.5 m high, a few box props per room, a floor slab per room.
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace hf::test
{

struct Maze
{
    int n = 0;
    // open[cell][side]: side 0 +x, 1 -x, 2 +z, 3 -z.
    std::vector<std::array<bool, 4>> open;

    static constexpr float Room = 10.0f;
    static constexpr float WallHeight = 3.0f;
    static constexpr float DoorWidth = 2.0f;
    static constexpr float DoorHeight = 2.5f;
    static constexpr float Thickness = 0.3f;

    Vec3 centre(int x, int z) const { return {x * Room + Room * 0.5f, 0.0f, z * Room + Room * 0.5f}; }

    static Maze carve(int n, unsigned seed)
    {
        Maze m;
        m.n = n;
        m.open.assign(size_t(n * n), {false, false, false, false});
        std::mt19937 rng(seed);
        std::vector<bool> seen(size_t(n * n), false);
        std::vector<int> stack{0};
        seen[0] = true;
        const int dx[4] = {1, -1, 0, 0}, dz[4] = {0, 0, 1, -1}, back[4] = {1, 0, 3, 2};
        while (!stack.empty())
        {
            int c = stack.back();
            int cx = c % n, cz = c / n;
            std::vector<int> options;
            for (int s = 0; s < 4; ++s)
            {
                int nx = cx + dx[s], nz = cz + dz[s];
                if (nx >= 0 && nz >= 0 && nx < n && nz < n && !seen[size_t(nz * n + nx)])
                    options.push_back(s);
            }
            if (options.empty())
            {
                stack.pop_back();
                continue;
            }
            int s = options[rng() % options.size()];
            int next = (cz + dz[s]) * n + cx + dx[s];
            m.open[size_t(c)][size_t(s)] = true;
            m.open[size_t(next)][size_t(back[s])] = true;
            seen[size_t(next)] = true;
            stack.push_back(next);
        }
        return m;
    }

    struct Box
    {
        Vec3 centre;
        Vec3 size;
    };

    // A wall along x (alongX) or z through `mid`, with a door when `door`.
    static void wall(std::vector<Box>& out, Vec3 mid, bool alongX, bool door)
    {
        auto piece = [&](float offset, float length, float y0, float y1) {
            Vec3 c = mid + (alongX ? Vec3{offset, 0, 0} : Vec3{0, 0, offset});
            c.y = (y0 + y1) * 0.5f;
            Vec3 size = alongX ? Vec3{length, y1 - y0, Thickness} : Vec3{Thickness, y1 - y0, length};
            out.push_back({c, size});
        };
        if (!door)
        {
            piece(0, Room, 0, WallHeight);
            return;
        }
        float side = (Room - DoorWidth) * 0.5f;
        piece(-(DoorWidth + side) * 0.5f, side, 0, WallHeight);
        piece((DoorWidth + side) * 0.5f, side, 0, WallHeight);
        piece(0, DoorWidth, DoorHeight, WallHeight);
    }

    // Every box of the level: floors, walls, props.
    std::vector<Box> boxes(unsigned seed, int propsPerRoom = 3) const
    {
        std::vector<Box> out;
        std::mt19937 rng(seed + 1);
        std::uniform_real_distribution<float> u(2.0f, 8.0f);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
            {
                Vec3 c = centre(x, z);
                out.push_back({c + Vec3{0, -0.1f, 0}, {Room, 0.2f, Room}});
                const auto& o = open[size_t(z * n + x)];
                // Each cell owns its +x and +z walls; the maze's outer -x and -z walls close it.
                wall(out, c + Vec3{Room * 0.5f, 0, 0}, false, o[0]);
                wall(out, c + Vec3{0, 0, Room * 0.5f}, true, o[2]);
                if (x == 0)
                    wall(out, c - Vec3{Room * 0.5f, 0, 0}, false, false);
                if (z == 0)
                    wall(out, c - Vec3{0, 0, Room * 0.5f}, true, false);
                for (int p = 0; p < propsPerRoom; ++p)
                {
                    // Props keep off the room's central cross, where doors lead.
                    float px = u(rng), pz = u(rng);
                    if (std::fabs(px - 5.0f) < 1.5f || std::fabs(pz - 5.0f) < 1.5f)
                        continue;
                    out.push_back({{x * Room + px, 0.5f, z * Room + pz}, {1, 1, 1}});
                }
            }
        return out;
    }

    void build(Scene& scene, unsigned seed, int propsPerRoom = 3) const
    {
        for (const Box& b : boxes(seed, propsPerRoom))
        {
            GameObject& o = scene.createObject("maze part");
            o.transform().setPosition(b.centre);
            o.addComponent<BoxCollider>([&](BoxCollider& c) { c.size = b.size; });
        }
    }
};

} // namespace hf::test
