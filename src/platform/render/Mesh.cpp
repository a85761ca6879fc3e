/*
 * Holds the mesh bookkeeping (serial, version, cached bounds) and the builders for the primitive
 * shapes. Flat shapes are put together from addFace(), round ones from addLathe(), which spins a
 * profile around y, with addDisc() closing the cylinder. Sphere and capsule share one profile
 * builder, a sphere being a capsule with no middle. All helpers append to the mesh and offset
 * their indices by the vertex count found on entry, so calls can be chained on one mesh.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace hf
{

namespace
{
std::atomic<uint64_t> nextMeshSerial{1};
}

Mesh::Mesh() : serial_(nextMeshSerial++) {}

// Recomputes only when the version has moved since the last call. boundsVersion_ starts at 0 and
// version_ at 1, so the first call always computes. After editing positions, markChanged() must
// come first or the old box is returned.
Bounds Mesh::bounds() const
{
    if (boundsVersion_ == version_)
        return bounds_;
    Bounds b{};
    if (!positions.empty())
    {
        // Starts from a real vertex, not from zero, so the box does not stretch to the origin for
        // a mesh that lies away from it.
        b = {positions[0], positions[0]};
        for (const Vec3& p : positions)
        {
            b.min = Vec3::min(b.min, p);
            b.max = Vec3::max(b.max, p);
        }
    }
    bounds_ = b;
    boundsVersion_ = version_;
    return b;
}

// Needs normals and uvs here to be as long as positions, or the appended ones land on the wrong
// vertices. other must be a different mesh, since the loop grows this one while reading other's
// size. Missing normals become up and missing uvs the default.
void Mesh::append(const Mesh& other, const Mat4& transform)
{
    // Taken before any vertex is added: with 4 vertices already here, other's index 2 becomes 6.
    uint32_t base = uint32_t(positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, so
    // the transform must be invertible. Lengths change on the way, hence the normalizing below.
    Mat4 normalMatrix = transform.inverse().transposed();
    for (size_t i = 0; i < other.positions.size(); ++i)
    {
        positions.push_back(transform.multiplyPoint3x4(other.positions[i]));
        normals.push_back(i < other.normals.size() ? normalMatrix.multiplyVector(other.normals[i]).normalized()
                                                   : Vec3::up());
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2{});
    }
    for (uint32_t idx : other.indices)
        indices.push_back(base + idx);
    markChanged();
}

namespace Meshes
{

namespace
{

// One flat face: corner + u and v edges, normal u × v... chosen so the winding
// is counter-clockwise seen from the normal side.
void addFace(Mesh& m, Vec3 origin, Vec3 u, Vec3 v, Vec3 normal, Vec2 uvScale = {1, 1})
{
    uint32_t base = uint32_t(m.positions.size());
    Vec3 corners[4] = {origin, origin + u, origin + u + v, origin + v};
    Vec2 uv[4] = {{0, 0}, {uvScale.x, 0}, {uvScale.x, uvScale.y}, {0, uvScale.y}};
    for (int i = 0; i < 4; ++i)
    {
        m.positions.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    // Counter-clockwise in a right-handed sense about the normal; the backend
    // culls with that convention.
    bool ccw = Vec3::dot(Vec3::cross(u, v), normal) > 0;
    // Callers may pass u and v in either order, as the normal decides the winding. For the box's
    // right face u is +z and v is +y, so u × v points to -x, against the normal, and the second
    // order is used.
    if (ccw)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// The builders fill the arrays without markChanged(): the mesh is new, so nothing has cached its
// bounds or seen its version.
std::shared_ptr<Mesh> named(const char* name)
{
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

// Surface of revolution around y from a profile of (radius, y) points, with
// normals given per profile point.
void addLathe(Mesh& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& profileNormals,
              const std::vector<float>& vCoords, int segments)
{
    // profile, profileNormals and vCoords are read with the same index and must have equal
    // lengths.
    uint32_t base = uint32_t(m.positions.size());
    // Each ring has segments + 1 vertices. The last lies on the first but has u = 1 instead of 0,
    // so the texture does not run backwards across the closing strip.
    for (size_t r = 0; r < profile.size(); ++r)
        for (int s = 0; s <= segments; ++s)
        {
            float a = float(s) / float(segments) * 2.0f * Mathf::Pi;
            float c = std::cos(a), sn = std::sin(a);
            m.positions.push_back({profile[r].x * c, profile[r].y, profile[r].x * sn});
            m.normals.push_back(
                Vec3{profileNormals[r].x * c, profileNormals[r].y, profileNormals[r].x * sn}.normalized());
            m.uvs.push_back({float(s) / float(segments), vCoords[r]});
        }
    uint32_t stride = uint32_t(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s)
        {
            // a and b are neighbours on one ring, c and d the vertices above them. With 24
            // segments the stride is 25, so r = 1, s = 0 gives base + 25, 26, 50 and 51.
            uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // Profile goes upward; this winding faces outward.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

// The rim gets its own vertices instead of reusing the wall's, so the cap keeps a flat normal and
// the edge stays sharp.
void addDisc(Mesh& m, float radius, float y, bool up, int segments)
{
    uint32_t centre = uint32_t(m.positions.size());
    Vec3 n = up ? Vec3::up() : Vec3::down();
    m.positions.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s)
    {
        float a = float(s) / float(segments) * 2.0f * Mathf::Pi;
        m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (uint32_t s = 0; s < uint32_t(segments); ++s)
    {
        uint32_t a = centre + 1 + s, b = a + 1;
        // Angles run from +x towards +z, so centre, a, b faces down; the upper cap swaps the last
        // two.
        if (up)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

} // namespace

std::shared_ptr<Mesh> box(Vec3 size)
{
    auto m = named("Box");
    Vec3 h = size * 0.5f;
    float sx = size.x, sy = size.y, sz = size.z;
    addFace(*m, {h.x, -h.y, -h.z}, {0, 0, sz}, {0, sy, 0}, Vec3::right());
    addFace(*m, {-h.x, -h.y, h.z}, {0, 0, -sz}, {0, sy, 0}, Vec3::left());
    addFace(*m, {-h.x, h.y, -h.z}, {sx, 0, 0}, {0, 0, sz}, Vec3::up());
    addFace(*m, {-h.x, -h.y, h.z}, {sx, 0, 0}, {0, 0, -sz}, Vec3::down());
    addFace(*m, {h.x, -h.y, h.z}, {-sx, 0, 0}, {0, sy, 0}, Vec3::forward());
    addFace(*m, {-h.x, -h.y, -h.z}, {sx, 0, 0}, {0, sy, 0}, Vec3::back());
    return m;
}

// Cells do not share vertices, so the plane has 4 · n · n of them. A subdivision count below 1 is
// treated as 1.
std::shared_ptr<Mesh> plane(float width, float depth, int subdivisions)
{
    auto m = named("Plane");
    int n = std::max(1, subdivisions);
    float cw = width / float(n), cd = depth / float(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            Vec3 o{-width * 0.5f + cw * float(i), 0, -depth * 0.5f + cd * float(j)};
            uint32_t base = uint32_t(m->positions.size());
            addFace(*m, o, {cw, 0, 0}, {0, 0, cd}, Vec3::up());
            // Tile the texture over world metres so floors keep their scale.
            for (uint32_t k = base; k < base + 4; ++k)
                m->uvs[k] = {(m->positions[k].x + width * 0.5f), (m->positions[k].z + depth * 0.5f)};
        }
    return m;
}

std::shared_ptr<Mesh> quad(float width, float height)
{
    auto m = named("Quad");
    addFace(*m, {-width * 0.5f, -height * 0.5f, 0}, {width, 0, 0}, {0, height, 0}, Vec3::back());
    return m;
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments)
{
    auto m = named("Cylinder");
    // Fewer than three segments would enclose no volume.
    segments = std::max(3, segments);
    float h = height * 0.5f;
    addLathe(*m, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, {0, 1}, segments);
    addDisc(*m, radius, h, true, segments);
    addDisc(*m, radius, -h, false, segments);
    return m;
}

namespace
{
// Hemisphere-capped profile: rings per cap, straight middle of length mid.
void capsuleProfile(float radius, float mid, int rings, std::vector<Vec2>& p, std::vector<Vec2>& n,
                    std::vector<float>& v)
{
    // Full height, used to run v from 0 at the bottom pole to 1 at the top. It is a divisor, so it
    // must not be zero. With radius 0.5 and mid 1 it is 2, and the lower cap's edge at y = -0.5
    // gets v = 0.25.
    float total = mid + 2.0f * radius;
    auto add = [&](float angle, float yOffset) {
        float c = std::cos(angle), s = std::sin(angle);
        p.push_back({radius * c, yOffset + radius * s});
        n.push_back({c, s});
        v.push_back((yOffset + radius * s + total * 0.5f) / total);
    };
    // The lower cap ends and the upper begins at angle 0, both with a sideways normal, so the
    // strip addLathe() puts between these two rings is the straight wall. With mid 0 the rings
    // coincide and that strip has no area.
    for (int r = 0; r <= rings; ++r)
        add(-Mathf::Pi * 0.5f + Mathf::Pi * 0.5f * float(r) / float(rings), -mid * 0.5f);
    for (int r = 0; r <= rings; ++r)
        add(Mathf::Pi * 0.5f * float(r) / float(rings), mid * 0.5f);
}
} // namespace

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings)
{
    auto m = named("Sphere");
    std::vector<Vec2> p, n;
    std::vector<float> v;
    // Rings are split between the caps: the default 16 gives 8 each, and 9 profile points per cap.
    capsuleProfile(radius, 0.0f, std::max(2, rings / 2), p, n, v);
    addLathe(*m, p, n, v, std::max(3, segments));
    return m;
}

std::shared_ptr<Mesh> capsule(float radius, float height, int segments, int rings)
{
    auto m = named("Capsule");
    std::vector<Vec2> p, n;
    std::vector<float> v;
    // A height below twice the radius leaves no middle and yields a sphere of that radius, taller
    // than asked.
    capsuleProfile(radius, std::max(0.0f, height - 2.0f * radius), std::max(2, rings), p, n, v);
    addLathe(*m, p, n, v, std::max(3, segments));
    return m;
}

// Built on the first call and then handed to every caller, so editing the result changes it for
// all of them.
std::shared_ptr<Mesh> unitBox()
{
    static const std::shared_ptr<Mesh> shared = box();
    return shared;
}

std::shared_ptr<Mesh> unitSphere()
{
    static const std::shared_ptr<Mesh> shared = sphere();
    return shared;
}

} // namespace Meshes

} // namespace hf
