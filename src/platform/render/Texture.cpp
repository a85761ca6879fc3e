/*
 * Holds texture identity and content, and generates tileable pictures from seeded noise. Each
 * generator wraps a function from pixel position to colour in generate(), which defers the work
 * until the image is first read. The noise builds up from hash() through lattice() and
 * valueNoise() to tileableNoise(), so the same seed and arguments give the same picture.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace hf
{

namespace
{
// Atomic, so textures created on different threads still get different serials. Counting starts at
// 1, so no texture is given 0.
std::atomic<uint64_t> nextTextureSerial{1};

uint32_t hash(int x, int y, uint32_t seed)
{
    // The casts make the arithmetic unsigned, where overflow wraps by definition, also for
    // negative coordinates.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float lattice(int x, int y, int period, uint32_t seed)
{
    // C++ remainders keep the sign, hence the second step: with period 8, -1 becomes 7 and 8
    // becomes 0. That makes opposite edges share their lattice values. The period must be above 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
    return float(hash(x, y, seed) & 0xffffff) / float(0xffffff);
}

float valueNoise(float x, float y, int period, uint32_t seed)
{
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    // Eases the fraction so the slope is 0 at the lattice points and cell borders do not show as
    // creases; 0.25 becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(xi, yi, period, seed), b = lattice(xi + 1, yi, period, seed);
    float c = lattice(xi, yi + 1, period, seed), d = lattice(xi + 1, yi + 1, period, seed);
    return Mathf::lerpUnclamped(Mathf::lerpUnclamped(a, b, fx), Mathf::lerpUnclamped(c, d, fx), fy);
}

void put(Image& img, int x, int y, Color c)
{
    uint8_t* p = img.pixel(x, y);
    // Shading factors can exceed 1, so clamping comes first to keep the byte from overflowing.
    // Adding 0.5 rounds to nearest: 0.5 gives 128.
    p[0] = uint8_t(Mathf::clamp01(c.r) * 255.0f + 0.5f);
    p[1] = uint8_t(Mathf::clamp01(c.g) * 255.0f + 0.5f);
    p[2] = uint8_t(Mathf::clamp01(c.b) * 255.0f + 0.5f);
    p[3] = uint8_t(Mathf::clamp01(c.a) * 255.0f + 0.5f);
}

// Fills an image from a function of the pixel's position in [0, 1).
template <class F>
std::shared_ptr<Texture> generate(int size, const char* name, F&& shade)
{
    size = std::max(1, size);
    // The function runs long after the generator has returned, so size and the shading function
    // are held by value.
    return std::make_shared<Texture>(
        [size, shade = std::forward<F>(shade)] {
            Image img(size, size);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    put(img, x, y, shade(float(x) / float(size), float(y) / float(size)));
            return img;
        },
        name);
}

Color shadeBy(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

} // namespace

float tileableNoise(float x, float y, int period, uint32_t seed, int octaves)
{
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o)
    {
        // The period doubles along with the coordinates, so every octave wraps at the same edge:
        // with period 4, octave 2 runs over 16 cells and has period 16.
        int p = period << o;
        sum += valueNoise(x * float(1 << o), y * float(1 << o), p, seed + uint32_t(o) * 101u) * amplitude;
        norm += amplitude;
        amplitude *= 0.5f;
    }
    // Brings the sum back to 0 to 1; four octaves add up to 0.9375. At least one octave is needed,
    // or this divides by 0.
    return sum / norm;
}

Texture::Texture(Image image, std::string name)
    : name_(std::move(name)), image_(std::move(image)), serial_(nextTextureSerial++)
{}

Texture::Texture(std::function<Image()> make, std::string name)
    : name_(std::move(name)), make_(std::move(make)), serial_(nextTextureSerial++)
{}

void Texture::setImage(Image image)
{
    // Drops a pending generator, which would otherwise replace this image on the next read. The
    // serial stays and the version rises, marking new content in the same texture.
    make_ = nullptr;
    image_ = std::move(image);
    ++version_;
}

namespace ProceduralTextures
{

std::shared_ptr<Texture> noise(int size, uint32_t seed, Color dark, Color light, float scale)
{
    // Cut to a whole number of cells, as a fraction of a cell could not wrap: 8.5 gives 8, and 0.4
    // is raised to 1.
    int period = std::max(1, int(scale));
    return generate(size, "Noise", [=](float u, float v) {
        return Color::lerp(dark, light, tileableNoise(u * float(period), v * float(period), period, seed));
    });
}

std::shared_ptr<Texture> brick(int size, uint32_t seed, Color brickColor, Color mortarColor)
{
    constexpr int rows = 8, cols = 4;
    return generate(size, "Brick", [=](float u, float v) {
        float ry = v * rows;
        int row = int(ry);
        // Odd rows shift by half a brick. The row count is even, so the pattern continues when the
        // picture repeats vertically.
        float rx = u * cols + (row % 2 ? 0.5f : 0.0f);
        int col = int(std::floor(rx));
        float fx = rx - float(col), fy = ry - float(row);
        float grain = tileableNoise(u * 16, v * 16, 16, seed);
        // Mortar is drawn on two sides of each brick only; the neighbours supply the other two.
        bool mortar = fx < 0.04f || fy < 0.08f;
        if (mortar)
            return shadeBy(mortarColor, 0.8f + 0.3f * grain);
        // The remainder joins a brick cut by the picture's edge: in odd rows u = 0.95 gives column
        // 4, which wraps to 0, the brick at u = 0.05, and so gets the same shade.
        float perBrick = float(hash(col % cols, row, seed) & 0xff) / 255.0f;
        return shadeBy(brickColor, 0.75f + 0.25f * perBrick + 0.25f * (grain - 0.5f));
    });
}

std::shared_ptr<Texture> concrete(int size, uint32_t seed, Color base)
{
    return generate(size, "Concrete", [=](float u, float v) {
        float coarse = tileableNoise(u * 4, v * 4, 4, seed);
        float fine = tileableNoise(u * 32, v * 32, 32, seed + 7, 2);
        // Hashed per pixel rather than smoothed: 6 of 256 values, about 2 percent of the pixels,
        // become dark pits.
        float pit = float(hash(int(u * float(size)), int(v * float(size)), seed) & 0xff) < 6 ? 0.6f : 1.0f;
        return shadeBy(base, (0.7f + 0.4f * coarse) * (0.9f + 0.2f * fine) * pit);
    });
}

std::shared_ptr<Texture> tiles(int size, uint32_t seed, Color tileColor, Color groutColor, int tilesPerSide)
{
    int n = std::max(1, tilesPerSide);
    return generate(size, "Tiles", [=](float u, float v) {
        float tx = u * float(n), ty = v * float(n);
        float fx = tx - std::floor(tx), fy = ty - std::floor(ty);
        float dirt = tileableNoise(u * 8, v * 8, 8, seed);
        if (fx < 0.05f || fy < 0.05f)
            return shadeBy(groutColor, 0.8f + 0.4f * dirt);
        float perTile = float(hash(int(tx), int(ty), seed) & 0xff) / 255.0f;
        // Squaring keeps light dirt faint: 0.5 darkens by about 0.06, while 1 darkens by 0.25.
        return shadeBy(tileColor, 0.85f + 0.1f * perTile - 0.25f * dirt * dirt);
    });
}

std::shared_ptr<Texture> paper(int size, uint32_t seed, Color base)
{
    return generate(size, "Paper", [=](float u, float v) {
        // Cells are eight times narrower along u than along v, which draws the noise out into
        // fibres. It still wraps, as 64 is a multiple of the period 8.
        float fibre = tileableNoise(u * 64, v * 8, 8, seed, 2);
        float stain = tileableNoise(u * 3, v * 3, 3, seed + 3);
        // Faint ruled lines.
        float line = std::fmod(v * 24.0f, 1.0f) < 0.04f ? 0.85f : 1.0f;
        return shadeBy(base, (0.92f + 0.08f * fibre) * (1.0f - 0.2f * stain * stain) * line);
    });
}

std::shared_ptr<Texture> rust(int size, uint32_t seed)
{
    Color metal = Color::fromHex(0x5a5e62), rustDark = Color::fromHex(0x5c2a12), rustLight = Color::fromHex(0xa5542a);
    return generate(size, "Rust", [=](float u, float v) {
        float patch = tileableNoise(u * 4, v * 4, 4, seed);
        float grain = tileableNoise(u * 32, v * 32, 32, seed + 11, 2);
        Color rusted = Color::lerp(rustDark, rustLight, grain);
        // The blend factor goes from 0 at patch 0.4 to 1 at 0.65, leaving bare metal and full rust
        // with a soft border between them.
        return Color::lerp(metal, rusted, Mathf::smoothStep(0.0f, 1.0f, (patch - 0.4f) * 4.0f));
    });
}

std::shared_ptr<Texture> white()
{
    // Built once on first use. All callers share this one object, so changing it would change
    // every material that uses it.
    static const std::shared_ptr<Texture> shared = [] {
        Image img(1, 1);
        img.rgba = {255, 255, 255, 255};
        return std::make_shared<Texture>(std::move(img), "White");
    }();
    return shared;
}

} // namespace ProceduralTextures

} // namespace hf
