/*
 * Reads surface definition files into SurfaceDefinition values. ParseSurfaceText strips comments,
 * splits each line into words and hands them to ParseLine, which passes effect lines on to
 * ParseEffectLine and ApplyKey. The line helpers report failure as a non-empty string, to which
 * the caller adds file and line. Parsing goes on after an error, so one run reports every bad
 * line, though the surface is then dropped.
 */
#include "framework/world/SurfaceText.h"

#include "platform/core/FileRead.h"
#include "platform/core/TextNumbers.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace Travane
{

namespace
{

constexpr std::size_t MaxSurfaceFileBytes = 64 * 1024;
// Has to match the branches of Body in SurfaceSounds.cpp: a name accepted here without a branch
// there would sound like a thud.
const std::set<std::string> Bodies = {"thud", "ring", "knock", "rustle", "splash", "shatter"};

bool ParseColour(const std::string& text, hf::Color& out)
{
    float c[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i)
    {
        const std::size_t comma = text.find(',', start);
        const bool last = i == 2;
        // The first two numbers must be followed by a comma and the third must not. "1,0.8" fails
        // at the second number and "1,1,1,1" at the third; out is written only once all three have
        // parsed.
        if (last != (comma == std::string::npos))
            return false;
        if (!hf::parseFiniteFloat(text.substr(start, last ? std::string::npos : comma - start), c[i]))
            return false;
        start = comma + 1;
    }
    out = hf::Color(c[0], c[1], c[2], 1.0f);
    return true;
}

// An empty result means the pair was taken.
std::string ApplyKey(const std::string& key, const std::string& value, SurfaceEffectDefinition& effect)
{
    SurfaceSoundRecipe& s = effect.sound;
    SurfaceParticles& p = effect.particles;
    bool ok = true;
    if (key == "body")
        ok = Bodies.count(value) > 0 && (s.body = value, true);
    else if (key == "variants")
        ok = hf::parseWholeInt(value, s.variants) && s.variants >= 1 && s.variants <= 8;
    else if (key == "particles")
        ok = hf::parseWholeInt(value, p.count) && p.count >= 0 && p.count <= 64;
    else if (key == "colour")
        ok = ParseColour(value, p.colour);
    else
    {
        // The remaining keys share one rule, a finite number of at least zero, so only the target
        // field is chosen here.
        float* number = key == "tone"      ? &s.tone
                        : key == "decay"   ? &s.decay
                        : key == "bright"  ? &s.bright
                        : key == "gain"    ? &s.gain
                        : key == "speed"   ? &p.speed
                        : key == "size"    ? &p.size
                        : key == "life"    ? &p.life
                        : key == "gravity" ? &p.gravity
                                           : nullptr;
        if (!number)
            return "unknown key '" + key + "'";
        // The value is stored before its range is checked. A rejected one can stay in the effect,
        // but the error makes ParseSurfaceText discard the whole surface.
        ok = hf::parseFiniteFloat(value, *number) && *number >= 0.0f;
    }
    return ok ? std::string() : "bad value '" + value + "' for " + key;
}

std::string ParseEffectLine(const std::vector<std::string>& words, SurfaceDefinition& surface)
{
    const int kind = SurfaceEffectFromName(words[0]);
    if (kind < 0)
        return "unknown line '" + words[0] + "'";
    SurfaceEffectDefinition& effect = surface.effects[size_t(kind)];
    if (effect.defined)
        return words[0] + " given twice";
    // Set before the keys are read, so a kind given alone on its line counts as defined and keeps
    // the default recipe: a thud with three variants and no particles.
    effect.defined = true;
    for (size_t i = 1; i < words.size(); ++i)
    {
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return "expected key=value, got '" + words[i] + "'";
        if (std::string e = ApplyKey(words[i].substr(0, eq), words[i].substr(eq + 1), effect); !e.empty())
            return e;
    }
    return {};
}

// Needs at least one word; ParseSurfaceText skips blank lines before calling it.
std::string ParseLine(const std::vector<std::string>& words, SurfaceDefinition& surface)
{
    if (words[0] == "surface")
    {
        if (words.size() != 2)
            return "surface takes one name";
        if (!surface.name.empty())
            return "surface named twice";
        surface.name = words[1];
        return {};
    }
    if (words[0] == "textures")
    {
        // Appends, so a file may spread its textures over several lines.
        surface.textures.insert(surface.textures.end(), words.begin() + 1, words.end());
        return {};
    }
    return ParseEffectLine(words, surface);
}

} // namespace

std::optional<SurfaceDefinition> ParseSurfaceText(std::string_view text, const std::string& fileName,
                                                  std::vector<std::string>& errors)
{
    SurfaceDefinition surface;
    // The list is shared by all files of a folder, so success is judged by whether it grew during
    // this call, not by whether it is empty.
    const size_t errorsBefore = errors.size();
    int lineNumber = 0;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        // Cuts from the first '#', so a comment may also follow values on the same line.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        const std::vector<std::string> words = hf::splitWords(line);
        if (words.empty())
            continue;
        if (std::string e = ParseLine(words, surface); !e.empty())
            errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + e);
    }
    // Checked after the loop because the surface line may stand anywhere in the file; the error
    // carries the number of the last line read.
    if (surface.name.empty())
        errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": no surface name");
    if (errors.size() != errorsBefore)
        return std::nullopt;
    return surface;
}

std::vector<SurfaceDefinition> LoadSurfaceFolder(const std::string& folder, std::vector<std::string>& errors)
{
    std::vector<SurfaceDefinition> surfaces;
    for (const hf::TextFile& file : hf::readTextFolder(folder, ".txt", MaxSurfaceFileBytes, errors))
        if (auto surface = ParseSurfaceText(file.text, file.path, errors))
            surfaces.push_back(std::move(*surface));
    return surfaces;
}

} // namespace Travane
