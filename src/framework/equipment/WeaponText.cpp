/*
 * Turns plain text weapon files into WeaponDefinition objects. ParseWeaponText builds a table from
 * setting names to setters bound to one definition, then looks up the first word of each line and
 * hands the remaining words to that setter, which writes straight into the definition and answers
 * with an error text or an empty string. Errors are gathered with file and line instead of ending
 * the parse, and limits are checked on the final values after the last line. A single error drops
 * the whole definition. LoadWeaponFolder repeats this for the text files of a folder and keeps the
 * weapons that parsed.
 */
#include "framework/equipment/WeaponText.h"

#include "platform/core/FileRead.h"
#include "platform/core/TextNumbers.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace Travane
{

namespace
{

constexpr std::size_t MaxWeaponFileBytes = 64 * 1024;

using Words = std::vector<std::string>;
// Takes the words after the name; an empty result means they were taken.
using Setter = std::function<std::string(const Words&)>;

// "a,b,c" into exactly n numbers.
bool ParseNumbers(const std::string& text, float* out, int n)
{
    std::size_t start = 0;
    for (int i = 0; i < n; ++i)
    {
        const std::size_t comma = text.find(',', start);
        const bool last = i == n - 1;
        // A comma must follow each number but the last. With n = 3, "1,2" fails at the second
        // number, which has no comma after it, and "1,2,3,4" fails at the third, which has one.
        // Numbers before the failing one are already in out.
        if (last != (comma == std::string::npos))
            return false;
        if (!hf::parseFiniteFloat(text.substr(start, last ? std::string::npos : comma - start), out[i]))
            return false;
        start = comma + 1;
    }
    return true;
}

bool ParseVec2(const std::string& text, hf::Vec2& out) { return ParseNumbers(text, &out.x, 2); }

bool ParseVec3(const std::string& text, hf::Vec3& out)
{
    // Parsed into a local array first, so out keeps its old value unless all three numbers are
    // good.
    float v[3];
    if (!ParseNumbers(text, v, 3))
        return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Only the first word is quoted; with no words the quotes stay empty, as w[0] may not be read
// then.
std::string Bad(const Words& w, const char* what)
{
    return "expected " + std::string(what) + ", got '" + (w.empty() ? std::string() : w[0]) + "'";
}

// The setter keeps a reference, so the target must outlive it; the same holds for the setters
// below. Exactly one word is accepted, which makes a missing or extra value an error.
Setter FloatSetter(float& target)
{
    return [&target](const Words& w) { return w.size() == 1 && hf::parseFiniteFloat(w[0], target) ? "" : Bad(w, "a number"); };
}

Setter IntSetter(int& target)
{
    return
        [&target](const Words& w) { return w.size() == 1 && hf::parseWholeInt(w[0], target) ? "" : Bad(w, "a whole number"); };
}

Setter BoolSetter(bool& target)
{
    return [&target](const Words& w) {
        if (w.size() == 1 && (w[0] == "true" || w[0] == "false"))
        {
            target = w[0] == "true";
            return std::string();
        }
        return Bad(w, "true or false");
    };
}

Setter Vec2Setter(hf::Vec2& target)
{
    return [&target](const Words& w) { return w.size() == 1 && ParseVec2(w[0], target) ? "" : Bad(w, "x,y"); };
}

Setter Vec3Setter(hf::Vec3& target)
{
    return [&target](const Words& w) { return w.size() == 1 && ParseVec3(w[0], target) ? "" : Bad(w, "x,y,z"); };
}

// Replaces whatever points held. Fails on the first bad word, leaving the good ones before it in
// points, and also on an empty list, so a caller that gets true has at least one point.
bool ParsePoints(const Words& w, std::vector<hf::Vec2>& points)
{
    points.clear();
    for (const std::string& word : w)
    {
        hf::Vec2 p;
        if (!ParseVec2(word, p))
            return false;
        points.push_back(p);
    }
    return !points.empty();
}

Setter CurveSetter(hf::AnimationCurve& target)
{
    return [&target](const Words& w) {
        std::vector<hf::Vec2> points;
        if (!ParsePoints(w, points))
            return Bad(w, "time,value points");
        // Times must strictly rise: "0,1 0.5,2" passes, "0,1 0,2" does not because the second time
        // equals the first. A single point skips the loop and is accepted.
        for (std::size_t i = 1; i < points.size(); ++i)
            if (points[i].x <= points[i - 1].x)
                return std::string("curve times must rise");
        target = LinearCurve(points);
        return std::string();
    };
}

// Entries stay in file order with no rule on their values, unlike curve points. ParsePoints clears
// the target, so a second pattern line replaces the first instead of extending it.
Setter PatternSetter(std::vector<hf::Vec2>& target)
{
    return [&target](const Words& w) { return ParsePoints(w, target) ? "" : Bad(w, "vertical,horizontal entries"); };
}

Setter ModesSetter(int& target)
{
    static const std::map<std::string, int> modes = {{"Safety", int(FireMode::Safety)},
                                                     {"SemiAuto", int(FireMode::SemiAuto)},
                                                     {"Burst", int(FireMode::Burst)},
                                                     {"FullAuto", int(FireMode::FullAuto)}};
    return [&target](const Words& w) {
        int bits = 0;
        for (const std::string& word : w)
        {
            auto found = modes.find(word);
            if (found == modes.end())
                return "unknown fire mode '" + word + "'";
            // Modes add up as bits, so "SemiAuto FullAuto" sets both and naming one twice changes
            // nothing.
            bits |= found->second;
        }
        if (bits == 0)
            return std::string("no fire mode given");
        target = bits;
        return std::string();
    };
}

Setter ReloadTypeSetter(ReloadType& target)
{
    return [&target](const Words& w) {
        if (w.size() == 1 && (w[0] == "Once" || w[0] == "Progressive"))
        {
            target = w[0] == "Once" ? ReloadType::Once : ReloadType::Progressive;
            return std::string();
        }
        return Bad(w, "Once or Progressive");
    };
}

// key=value pairs, each handled by `apply` (false: a bad pair).
std::string ParsePairs(const Words& w, const std::function<bool(const std::string&, const std::string&)>& apply)
{
    // Pairs are applied in order and the first bad one ends the line, with the earlier ones
    // already written. No words at all is a success without a call to apply.
    for (const std::string& word : w)
    {
        // Splits at the first equals sign: "rot=1,2,3" gives the key "rot" and the value "1,2,3".
        // "=5" has no key and is refused, while "rot=" passes on an empty value for apply to
        // judge.
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0)
            return "expected key=value, got '" + word + "'";
        if (!apply(word.substr(0, eq), word.substr(eq + 1)))
            return "bad pair '" + word + "'";
    }
    return {};
}

// Keys may come in any order, and one that is left out keeps the value the force already had.
Setter RecoilForceSetter(RecoilForce& target)
{
    return [&target](const Words& w) {
        return ParsePairs(w, [&target](const std::string& key, const std::string& value) {
            hf::Vec3 jitter;
            if (key == "rot")
                return ParseVec3(value, target.m_RotForce);
            if (key == "pos")
                return ParseVec3(value, target.m_PosForce);
            if (key == "distribution")
                return hf::parseWholeInt(value, target.Distribution) && target.Distribution >= 1;
            // An unreadable jitter falls through to the final return false, the same as an unknown
            // key.
            if (key == "jitter" && ParseVec3(value, jitter))
            {
                target.JitterForce = {jitter.x, jitter.y, jitter.z};
                return true;
            }
            return false;
        });
    };
}

// "stiffness/damping", each x,y,z.
bool ParseSpringData(const std::string& value, SpringData& out)
{
    const std::size_t slash = value.find('/');
    return slash != std::string::npos && ParseVec3(value.substr(0, slash), out.Stiffness) &&
           ParseVec3(value.substr(slash + 1), out.Damping);
}

Setter SpringSetter(SpringSettings& target)
{
    return [&target](const Words& w) {
        return ParsePairs(w, [&target](const std::string& key, const std::string& value) {
            if (key == "pos")
                return ParseSpringData(value, target.Position);
            if (key == "rot")
                return ParseSpringData(value, target.Rotation);
            return false;
        });
    };
}

Setter ShakeSetter(CameraShakeSettings& target)
{
    return [&target](const Words& w) {
        return ParsePairs(w, [&target](const std::string& key, const std::string& value) {
            if (key == "pos")
                return ParseVec3(value, target.PositionAmplitude);
            if (key == "rot")
                return ParseVec3(value, target.RotationAmplitude);
            if (key == "duration")
                return hf::parseFiniteFloat(value, target.Duration) && target.Duration >= 0.0f;
            if (key == "speed")
                return hf::parseFiniteFloat(value, target.Speed);
            return false;
        });
    };
}

// Each line adds one kick.
Setter CamForcesSetter(std::vector<DelayedCameraForce>& target)
{
    return [&target](const Words& w) {
        DelayedCameraForce force;
        hf::Vec3 kick;
        int distribution = 1;
        // The kick and distribution are collected first because SpringForce takes both and the
        // pairs may come in any order, as in "force=0,1,0 delay=0.2 distribution=3". Distribution
        // stays 1 when not given.
        std::string e = ParsePairs(w, [&](const std::string& key, const std::string& value) {
            if (key == "delay")
                return hf::parseFiniteFloat(value, force.Delay) && force.Delay >= 0.0f;
            if (key == "force")
                return ParseVec3(value, kick);
            if (key == "distribution")
                return hf::parseWholeInt(value, distribution) && distribution >= 1;
            return false;
        });
        // Nothing is added for a bad line. A good one is appended, so repeating the setting builds
        // a list, where a repeated number setting overwrites.
        if (e.empty())
        {
            force.Force = SpringForce(kick, distribution);
            target.push_back(force);
        }
        return e;
    };
}

Setter RayMaskSetter(uint32_t& target)
{
    return [&target](const Words& w) {
        // Wider than the target so that a mask with all 32 bits set fits: 4294967295 is accepted,
        // 4294967296 and -1 are out of range.
        long long bits = 0;
        const char* end = w.empty() ? nullptr : w[0].data() + w[0].size();
        // The size test comes first, since w[0] may not be read on an empty list. Comparing the
        // end pointer makes the whole word count, so "12abc" is refused.
        if (w.size() != 1 || std::from_chars(w[0].data(), end, bits).ptr != end || bits < 0 || bits > 0xffffffffLL)
            return Bad(w, "a layer bit mask");
        target = uint32_t(bits);
        return std::string();
    };
}

// Keys are flat strings; their dots mirror the nested structs but are not interpreted. A setting
// becomes available to weapon files by getting an entry here or in one of the functions below; a
// name without one is reported as unknown.
void AddItemSettings(std::map<std::string, Setter>& s, EquipmentItemInfo& e)
{
    s["General.UseWhileAirborne"] = BoolSetter(e.General.UseWhileAirborne);
    s["General.UseWhileRunning"] = BoolSetter(e.General.UseWhileRunning);
    s["General.CanStopReloading"] = BoolSetter(e.General.CanStopReloading);
    s["General.CrosshairID"] = IntSetter(e.General.CrosshairID);
    s["General.StaminaTakePerUse"] = FloatSetter(e.General.StaminaTakePerUse);
    s["General.MovementSpeedMod"] = FloatSetter(e.General.MovementSpeedMod);
    s["Equipping.Duration"] = FloatSetter(e.Equipping.Duration);
    s["Equipping.AnimationSpeed"] = FloatSetter(e.Equipping.AnimationSpeed);
    s["Equipping.CameraForces"] = CamForcesSetter(e.Equipping.CameraForces);
    s["Unequipping.Duration"] = FloatSetter(e.Unequipping.Duration);
    s["Unequipping.AnimationSpeed"] = FloatSetter(e.Unequipping.AnimationSpeed);
    s["Unequipping.CameraForces"] = CamForcesSetter(e.Unequipping.CameraForces);
    s["Aiming.Enabled"] = BoolSetter(e.Aiming.Enabled);
    s["Aiming.AimThreshold"] = FloatSetter(e.Aiming.AimThreshold);
    s["Aiming.AimCamHeadbobMod"] = FloatSetter(e.Aiming.AimCamHeadbobMod);
    s["Aiming.AimMovementSpeedMod"] = FloatSetter(e.Aiming.AimMovementSpeedMod);
    s["Aiming.AimWhileAirborne"] = BoolSetter(e.Aiming.AimWhileAirborne);
    s["Aiming.UseAimBlur"] = BoolSetter(e.Aiming.UseAimBlur);
}

// These setters check form only. MagazineSize, BurstLength and RoundsPerMinute accept zero or a
// negative number here and are refused later by CheckLimits.
void AddShootingSettings(std::map<std::string, Setter>& s, ProjectileWeaponInfo::ShootingInfo& h)
{
    s["Shooting.EnableAmmo"] = BoolSetter(h.EnableAmmo);
    s["Shooting.MagazineSize"] = IntSetter(h.MagazineSize);
    s["Shooting.Modes"] = ModesSetter(h.Modes);
    s["Shooting.FireRateOverTime"] = CurveSetter(h.FireRateOverTime);
    s["Shooting.FireDuration"] = FloatSetter(h.FireDuration);
    s["Shooting.BurstLength"] = IntSetter(h.BurstLength);
    s["Shooting.BurstDuration"] = FloatSetter(h.BurstDuration);
    s["Shooting.BurstPause"] = FloatSetter(h.BurstPause);
    s["Shooting.RoundsPerMinute"] = IntSetter(h.RoundsPerMinute);
    s["Shooting.HasDryFireAnim"] = BoolSetter(h.HasDryFireAnim);
    s["Shooting.HasAlternativeFireAnim"] = BoolSetter(h.HasAlternativeFireAnim);
    s["Shooting.FireAnimationSpeed"] = FloatSetter(h.FireAnimationSpeed);
    s["Shooting.HandlingCamForces"] = CamForcesSetter(h.HandlingCamForces);
}

// The four camera force settings append a kick per line, while a repeated duration or speed
// replaces the earlier one.
void AddReloadingSettings(std::map<std::string, Setter>& s, ProjectileWeaponInfo::ReloadingInfo& r)
{
    s["Reloading.ReloadType"] = ReloadTypeSetter(r.ReloadType);
    s["Reloading.ReloadStartDuration"] = FloatSetter(r.ReloadStartDuration);
    s["Reloading.ReloadDuration"] = FloatSetter(r.ReloadDuration);
    s["Reloading.ReloadEndDuration"] = FloatSetter(r.ReloadEndDuration);
    s["Reloading.HasEmptyReload"] = BoolSetter(r.HasEmptyReload);
    s["Reloading.EmptyReloadDuration"] = FloatSetter(r.EmptyReloadDuration);
    s["Reloading.ProgressiveEmptyReload"] = BoolSetter(r.ProgressiveEmptyReload);
    s["Reloading.ReloadAnimationSpeed"] = FloatSetter(r.ReloadAnimationSpeed);
    s["Reloading.EmptyReloadAnimationSpeed"] = FloatSetter(r.EmptyReloadAnimationSpeed);
    s["Reloading.RoundInChamber"] = BoolSetter(r.RoundInChamber);
    s["Reloading.ReloadLoopCamForces"] = CamForcesSetter(r.ReloadLoopCamForces);
    s["Reloading.ReloadStartCamForces"] = CamForcesSetter(r.ReloadStartCamForces);
    s["Reloading.ReloadEndCamForces"] = CamForcesSetter(r.ReloadEndCamForces);
    s["Reloading.EmptyReloadLoopCamForces"] = CamForcesSetter(r.EmptyReloadLoopCamForces);
}

void AddProjectileSettings(std::map<std::string, Setter>& s, GunSettings::Shooting& p)
{
    s["Projectile.RayMask"] = RayMaskSetter(p.RayMask);
    s["Projectile.RayCount"] = IntSetter(p.RayCount);
    s["Projectile.RaySpread"] = FloatSetter(p.RaySpread);
    s["Projectile.SpreadOverTime"] = CurveSetter(p.SpreadOverTime);
    s["Projectile.RayImpact.MaxDamage"] = FloatSetter(p.RayImpact.m_MaxDamage);
    s["Projectile.RayImpact.MaxImpulse"] = FloatSetter(p.RayImpact.m_MaxImpulse);
    s["Projectile.RayImpact.DistanceCurve"] = CurveSetter(p.RayImpact.m_DistanceCurve);
    s["Projectile.RayImpact.MaxDistance"] = FloatSetter(p.RayImpact.m_MaxDistance);
}

// Both modules have a ShootForce and a SpringData of their own, so only the full dotted name tells
// which one a line sets.
void AddRecoilSettings(std::map<std::string, Setter>& s, ProjectileWeaponRecoilInfo& r)
{
    ProjectileWeaponRecoilInfo::WeaponRecoilModule& v = r.ViewModelRecoil;
    s["Recoil.ViewModelRecoil.RecoilOverTime"] = CurveSetter(v.RecoilOverTime);
    s["Recoil.ViewModelRecoil.SpringData"] = SpringSetter(v.SpringData);
    s["Recoil.ViewModelRecoil.ShootForce"] = RecoilForceSetter(v.ShootForce);
    s["Recoil.ViewModelRecoil.AimShootForce"] = RecoilForceSetter(v.AimShootForce);
    s["Recoil.ViewModelRecoil.DryFireForce"] = RecoilForceSetter(v.DryFireForce);
    s["Recoil.ViewModelRecoil.ChangeFireModeForce"] = RecoilForceSetter(v.ChangeFireModeForce);
    ProjectileWeaponRecoilInfo::CameraRecoilModule& c = r.CameraRecoil;
    s["Recoil.CameraRecoil.AimMultiplier"] = FloatSetter(c.AimMultiplier);
    s["Recoil.CameraRecoil.RecoilPatternMultiplier"] = FloatSetter(c.RecoilPatternMultiplier);
    s["Recoil.CameraRecoil.RecoilPattern"] = PatternSetter(c.RecoilPattern);
    s["Recoil.CameraRecoil.HasRecoilControl"] = BoolSetter(c.HasRecoilControl);
    s["Recoil.CameraRecoil.RecoilControlCurve"] = CurveSetter(c.RecoilControlCurve);
    s["Recoil.CameraRecoil.RecoilControlDelay"] = FloatSetter(c.RecoilControlDelay);
    s["Recoil.CameraRecoil.RecoilControlSpeedRange"] = Vec2Setter(c.RecoilControlSpeedRange);
    s["Recoil.CameraRecoil.RecoilControlSpeedMod"] = FloatSetter(c.RecoilControlSpeedMod);
    s["Recoil.CameraRecoil.SpringData"] = SpringSetter(c.SpringData);
    s["Recoil.CameraRecoil.ShootForce"] = RecoilForceSetter(c.ShootForce);
    s["Recoil.CameraRecoil.ShootShake"] = ShakeSetter(c.ShootShake);
}

// A vector has to be a single word, such as "0,0.1,0.5"; a space after a comma makes more words,
// and the setter refuses them.
void AddVfxSettings(std::map<std::string, Setter>& s, ProjectileWeaponVFXInfo& x)
{
    s["VFX.ParticleEffects.MuzzleFlashOffset"] = Vec3Setter(x.ParticleEffects.MuzzleFlashOffset);
    s["VFX.ParticleEffects.MuzzleFlashRandomScale"] = Vec2Setter(x.ParticleEffects.MuzzleFlashRandomScale);
    s["VFX.ParticleEffects.MuzzleFlashRandomRot"] = Vec3Setter(x.ParticleEffects.MuzzleFlashRandomRot);
    s["VFX.ParticleEffects.TracerOffset"] = Vec3Setter(x.ParticleEffects.TracerOffset);
    s["VFX.CasingEjection.SpawnDelay"] = FloatSetter(x.CasingEjection.SpawnDelay);
    s["VFX.CasingEjection.CasingScale"] = FloatSetter(x.CasingEjection.CasingScale);
    s["VFX.CasingEjection.Spin"] = FloatSetter(x.CasingEjection.Spin);
    s["VFX.CasingEjection.SpawnOffset"] = Vec3Setter(x.CasingEjection.SpawnOffset);
    s["VFX.CasingEjection.AimSpawnOffset"] = Vec3Setter(x.CasingEjection.AimSpawnOffset);
    s["VFX.CasingEjection.SpawnVelocity"] = Vec3Setter(x.CasingEjection.SpawnVelocity);
    s["VFX.MagazineEjection.SpawnDelay"] = FloatSetter(x.MagazineEjection.SpawnDelay);
    s["VFX.MagazineEjection.MagazineVelocity"] = Vec3Setter(x.MagazineEjection.MagazineVelocity);
    s["VFX.MagazineEjection.MagazineAngularVelocity"] = Vec3Setter(x.MagazineEjection.MagazineAngularVelocity);
}

// The table is bound to d and cannot serve another definition. gun, recoil and vfx are
// dereferenced here, so they must already exist.
std::map<std::string, Setter> SettersFor(WeaponDefinition& d)
{
    std::map<std::string, Setter> s;
    s["weapon"] = [&d](const Words& w) {
        if (w.size() != 1)
            return std::string("weapon takes one name");
        // Unlike the other settings, the name cannot be given again by a later line.
        if (!d.name.empty())
            return std::string("weapon named twice");
        d.name = w[0];
        return std::string();
    };
    s["item"] = [&d](const Words& w) {
        if (w.empty())
            return std::string("item takes a name");
        // Words are joined with single spaces, so an item name may have several words, and a later
        // item line replaces an earlier one.
        d.item.clear();
        for (const std::string& word : w)
            d.item += (d.item.empty() ? "" : " ") + word;
        return std::string();
    };
    AddItemSettings(s, *d.gun);
    AddShootingSettings(s, d.gun->Shooting);
    AddReloadingSettings(s, d.gun->Reloading);
    AddProjectileSettings(s, d.gun->Projectile);
    AddRecoilSettings(s, *d.recoil);
    AddVfxSettings(s, *d.vfx);
    return s;
}

// Stops at the first broken limit, so one call reports at most one. It looks at final values, so a
// default that no line changed is checked too. Both ends of the ray range are allowed: 1 and 64
// pass, 0 and 65 fail.
std::string CheckLimits(const WeaponDefinition& d)
{
    const GunInfo& g = *d.gun;
    if (g.Shooting.MagazineSize < 1)
        return "Shooting.MagazineSize must be at least 1";
    if (g.Shooting.RoundsPerMinute < 1)
        return "Shooting.RoundsPerMinute must be at least 1";
    if (g.Shooting.BurstLength < 1)
        return "Shooting.BurstLength must be at least 1";
    if (g.Projectile.RayCount < 1 || g.Projectile.RayCount > 64)
        return "Projectile.RayCount must be 1 to 64";
    return {};
}

} // namespace

std::optional<WeaponDefinition> ParseWeaponText(std::string_view text, const std::string& fileName,
                                                std::vector<std::string>& errors)
{
    WeaponDefinition definition;
    const std::map<std::string, Setter> setters = SettersFor(definition);
    // The list may already hold messages from other files, so success is judged by its growth, not
    // by its being empty.
    const std::size_t errorsBefore = errors.size();
    int lineNumber = 0;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        // Cut before splitting, so a comment may follow a value: "Shooting.MagazineSize 30 #
        // rounds" keeps two words. A line left empty is skipped but has been counted, which keeps
        // the reported numbers right.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        Words words = hf::splitWords(line);
        if (words.empty())
            continue;
        const std::string key = words.front();
        words.erase(words.begin());
        auto found = setters.find(key);
        // A bad line is recorded and reading goes on, so one run lists the problems of several
        // lines.
        const std::string e = found == setters.end() ? "unknown setting '" + key + "'" : found->second(words);
        if (!e.empty())
            errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + e);
    }
    // Points at the last line read, as a missing name or a broken limit belongs to no single line.
    const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
    if (definition.name.empty())
        errors.push_back(where + "no weapon name");
    else if (std::string e = CheckLimits(definition); !e.empty())
        errors.push_back(where + e);
    // Values half written by a failed setter never leave this function, because its error drops
    // the definition here.
    if (errors.size() != errorsBefore)
        return std::nullopt;
    if (definition.item.empty())
        definition.item = definition.name;
    return definition;
}

std::vector<WeaponDefinition> LoadWeaponFolder(const std::string& folder, std::vector<std::string>& errors)
{
    std::vector<WeaponDefinition> weapons;
    // A file that fails adds its errors and is left out while the others still load. The same list
    // goes to readTextFolder, so the caller has one place to look.
    for (const hf::TextFile& file : hf::readTextFolder(folder, ".txt", MaxWeaponFileBytes, errors))
        if (auto weapon = ParseWeaponText(file.text, file.path, errors))
            weapons.push_back(std::move(*weapon));
    return weapons;
}

} // namespace Travane
