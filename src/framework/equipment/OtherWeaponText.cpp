/*
 * Turns the settings text of one weapon into an OtherWeaponDefinition, line by line. The kind line
 * creates the matching info object and fills a map from setting names to pointers into it; later
 * lines look their name up there, and ReadValue writes the parsed value straight through the
 * pointer. Swing lines bypass the map and append to the melee list. Reader carries the definition
 * and the map from line to line, which is why the kind must come before the settings. One bad line
 * is enough to withhold the definition.
 */
#include "framework/equipment/OtherWeaponText.h"

#include "framework/equipment/LauncherInfo.h"
#include "framework/equipment/MeleeWeaponInfo.h"
#include "framework/equipment/ThrowingWeaponInfo.h"
#include "platform/core/FileRead.h"
#include "platform/core/TextNumbers.h"

#include <map>
#include <sstream>
#include <variant>

namespace Travane
{
namespace
{
constexpr std::size_t kMaxFileBytes = 64 * 1024;

using Field = std::variant<float*, int*, bool*, hf::Vec3*, DamageType*, SurfaceEffects*, ItemSelection::Method*>;
using Fields = std::map<std::string, Field>;

// Exact, case-sensitive match. `out` is written only on a match, so a setting keeps its default
// when the text is unknown.
template <class E>
bool FromNames(const std::string& text, std::initializer_list<std::pair<const char*, E>> names, E& out)
{
    for (const auto& [name, value] : names)
        if (text == name)
        {
            out = value;
            return true;
        }
    return false;
}

// Visitor over Field: the pointer type held in the variant picks the parser, and false means the
// text did not fit it. `text` is a reference, so the string has to outlive the visit; the callers
// pass a local that does.
struct ReadValue
{
    const std::string& text;

    bool operator()(float* f) const { return hf::parseFiniteFloat(text, *f); }
    bool operator()(int* i) const
    {
        float f = 0.0f;
        // Integers are read as floats and must survive the round trip through int: "3.0" gives 3,
        // while 2.5 would become 2 and is refused.
        if (!hf::parseFiniteFloat(text, f) || f != float(int(f)))
            return false;
        *i = int(f);
        return true;
    }
    bool operator()(bool* b) const { return FromNames(text, {{"true", true}, {"false", false}}, *b); }
    bool operator()(hf::Vec3* v) const
    {
        std::istringstream in(text);
        std::string x, y, z, rest;
        // "1,2,3" leaves nothing for `rest`, while "1,2,3,4" leaves "4" and fails. The parts are
        // written as they parse, so a bad z leaves x and y already changed; the error it causes
        // keeps that object from being returned.
        return std::getline(in, x, ',') && std::getline(in, y, ',') && std::getline(in, z, ',') &&
               !std::getline(in, rest) && hf::parseFiniteFloat(x, v->x) && hf::parseFiniteFloat(y, v->y) && hf::parseFiniteFloat(z, v->z);
    }
    bool operator()(DamageType* d) const
    {
        return FromNames(text,
                         {{"Generic", DamageType::Generic}, {"Cut", DamageType::Cut}, {"Hit", DamageType::Hit},
                          {"Stab", DamageType::Stab}, {"Bullet", DamageType::Bullet},
                          {"Explosion", DamageType::Explosion}, {"Fire", DamageType::Fire}},
                         *d);
    }
    bool operator()(SurfaceEffects* e) const
    {
        if (text == "Hit")
        {
            *e = SurfaceEffects::Hit;
            return true;
        }
        const int kind = SurfaceEffectFromName(text);
        if (kind < 0)
            return false;
        *e = SurfaceEffects(kind);
        return true;
    }
    bool operator()(ItemSelection::Method* m) const
    {
        using M = ItemSelection::Method;
        return FromNames(text, {{"Random", M::Random}, {"RandomExcludeLast", M::RandomExcludeLast}, {"Sequence", M::Sequence}},
                         *m);
    }
};

// Settings that all three kinds share. The map keeps raw pointers into `e`, so it can be used only
// as long as that object lives.
void AddItemFields(Fields& f, EquipmentItemInfo& e)
{
    f["General.UseWhileAirborne"] = &e.General.UseWhileAirborne;
    f["General.UseWhileRunning"] = &e.General.UseWhileRunning;
    f["General.CrosshairID"] = &e.General.CrosshairID;
    f["General.MovementSpeedMod"] = &e.General.MovementSpeedMod;
    f["Equipping.Duration"] = &e.Equipping.Duration;
    f["Equipping.AnimationSpeed"] = &e.Equipping.AnimationSpeed;
    f["Unequipping.Duration"] = &e.Unequipping.Duration;
    f["Unequipping.AnimationSpeed"] = &e.Unequipping.AnimationSpeed;
}

// Creates the info object and registers its settings in `f`; the pointers stay good when the
// returned shared_ptr is moved, since the object itself stays put. A field added to an info struct
// can be read from text only once it has an entry here or in AddItemFields.
std::shared_ptr<EquipmentItemInfo> MakeInfo(OtherWeaponKind kind, Fields& f)
{
    switch (kind)
    {
    case OtherWeaponKind::Melee:
    {
        auto info = std::make_shared<MeleeWeaponInfo>();
        MeleeWeaponInfo::MeleeSettingsInfo& m = info->MeleeSettings;
        f["Melee.MaxHitDistance"] = &m.MaxHitDistance;
        f["Melee.ImpactEffect"] = &m.ImpactEffect;
        f["Melee.DamageType"] = &m.DamageType;
        f["Melee.CanContinuouslyAttack"] = &m.CanContinuouslyAttack;
        f["Melee.ResetSwingsIfNotUsed"] = &m.ResetSwingsIfNotUsed;
        f["Melee.ResetSwingsDelay"] = &m.ResetSwingsDelay;
        f["Melee.SwingSelection"] = &m.SwingSelection;
        AddItemFields(f, *info);
        return info;
    }
    case OtherWeaponKind::Throwing:
    {
        auto info = std::make_shared<ThrowingWeaponInfo>();
        ThrowingWeaponInfo::ThrowingInfo& t = info->Throwing;
        f["Throwing.SpawnDelay"] = &t.SpawnDelay;
        f["Throwing.ModelDisableDelay"] = &t.ModelDisableDelay;
        f["Throwing.SpawnOffset"] = &t.SpawnOffset;
        f["Throwing.ThrowVelocity"] = &t.ThrowVelocity;
        f["Throwing.AngularSpeed"] = &t.AngularSpeed;
        f["Throwing.ObjectToSpawnOffset"] = &t.ObjectToSpawnOffset;
        f["Throwing.AnimThrowSpeed"] = &t.AnimThrowSpeed;
        AddItemFields(f, *info);
        return info;
    }
    case OtherWeaponKind::Launcher:
    {
        auto info = std::make_shared<LauncherInfo>();
        LaunchingInfo& l = info->Launching;
        f["Launching.SpawnOffset"] = &l.SpawnOffset;
        f["Launching.AngularVelocity"] = &l.AngularVelocity;
        f["Launching.LaunchSpread"] = &l.LaunchSpread;
        f["Launching.LaunchSpeed"] = &l.LaunchSpeed;
        f["Launching.LaunchDelay"] = &l.LaunchDelay;
        f["Shooting.MagazineSize"] = &info->Shooting.MagazineSize;
        f["Shooting.FireDuration"] = &info->Shooting.FireDuration;
        f["Reloading.ReloadDuration"] = &info->Reloading.ReloadDuration;
        f["Reloading.ReloadAnimationSpeed"] = &info->Reloading.ReloadAnimationSpeed;
        AddItemFields(f, *info);
        return info;
    }
    }
    return nullptr;
}

// "key=value" words after "Swing"; the error text, or empty.
std::string ReadSwing(std::istringstream& words, MeleeWeaponInfo& melee)
{
    // Filled as a local and appended only after the whole line was read, so a bad line adds no
    // swing. Fields the line leaves out keep SwingData's defaults: "Swing damage=25" still has a
    // cooldown of 1 second.
    SwingData swing;
    const std::map<std::string, Field> fields = {
        {"cooldown", &swing.Cooldown}, {"castDelay", &swing.CastDelay}, {"radius", &swing.CastRadius},
        {"damage", &swing.HitDamage},  {"impact", &swing.HitImpact},    {"anim", &swing.AnimationIndex},
        {"speed", &swing.AnimationSpeed}};
    for (std::string word; words >> word;)
    {
        // Without a '=' eq is npos, and substr(0, npos) takes the whole word as the key.
        const std::size_t eq = word.find('=');
        const std::string key = word.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
        // Handled apart because Field has no string alternative. Words end at whitespace, so a
        // swing's name can't contain spaces.
        if (key == "name")
        {
            swing.SwingName = value;
            continue;
        }
        auto found = fields.find(key);
        if (found == fields.end())
            return "unknown swing field '" + key + "'";
        if (!std::visit(ReadValue{value}, found->second))
            return "bad value '" + value + "' for the swing's " + key;
    }
    melee.MeleeSettings.Swings.push_back(std::move(swing));
    return {};
}

struct Reader
{
    OtherWeaponDefinition d;
    Fields fields;

    std::string Line(const std::string& key, std::istringstream& words)
    {
        if (key == "weapon" || key == "item")
            return Name(key, words);
        if (key == "Swing")
        {
            // Before the kind line d.info is null and so is the cast, so an early Swing line gets
            // the same message as one in a launcher's file.
            auto* melee = dynamic_cast<MeleeWeaponInfo*>(d.info.get());
            return melee ? ReadSwing(words, *melee) : "swings belong to melee weapons";
        }
        std::string value;
        // Only the first word after the key is read and the rest of the line is ignored, so "0, 1,
        // 2" would arrive as "0," and fail as a vector.
        words >> value;
        if (key == "kind")
            return Kind(value);
        if (!d.info)
            return "'" + key + "' before the weapon's kind";
        auto found = fields.find(key);
        if (found == fields.end())
            return "unknown setting '" + key + "'";
        return std::visit(ReadValue{value}, found->second) ? "" : "bad value '" + value + "' for " + key;
    }

    // The rest of the line: item names have spaces.
    std::string Name(const std::string& key, std::istringstream& words)
    {
        std::string name;
        std::getline(words >> std::ws, name);
        // Blanks left before a '#' comment and the '\r' of a Windows line end would otherwise
        // become part of the name.
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
            name.pop_back();
        if (name.empty())
            return "no " + key + " name";
        (key == "weapon" ? d.name : d.item) = name;
        return {};
    }

    std::string Kind(const std::string& value)
    {
        // Replacing the info object would leave entries of the first kind in `fields` pointing
        // into a freed object, and would lose the settings already read.
        if (d.info)
            return "a second kind";
        using K = OtherWeaponKind;
        if (!FromNames(value, {{"Melee", K::Melee}, {"Throwing", K::Throwing}, {"Launcher", K::Launcher}}, d.kind))
            return "unknown kind '" + value + "'";
        d.info = MakeInfo(d.kind, fields);
        return {};
    }
};
} // namespace

std::optional<OtherWeaponDefinition> ParseOtherWeaponText(std::string_view text, const std::string& fileName,
                                                          std::vector<std::string>& errors)
{
    Reader reader;
    // `errors` may already hold messages of other files, so only growth during this call counts as
    // a failure.
    const std::size_t errorsBefore = errors.size();
    std::istringstream in{std::string(text)};
    int number = 0;
    auto fail = [&](const std::string& why) { errors.push_back(fileName + ":" + std::to_string(number) + ": " + why); };
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        // Without a '#' find gives npos and substr keeps the whole line. Blank and comment-only
        // lines yield no key and are skipped, but still count towards `number`.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string key;
        if (!(words >> key))
            continue;
        if (const std::string e = reader.Line(key, words); !e.empty())
            fail(e);
    }
    if (reader.d.name.empty())
        fail("no weapon name");
    else if (!reader.d.info)
        fail("no kind");
    if (errors.size() != errorsBefore)
        return std::nullopt;
    if (reader.d.item.empty())
        reader.d.item = reader.d.name;
    return std::move(reader.d);
}

std::vector<OtherWeaponDefinition> LoadOtherWeaponFolder(const std::string& folder, std::vector<std::string>& errors)
{
    std::vector<OtherWeaponDefinition> weapons;
    for (const hf::TextFile& file : hf::readTextFolder(folder, ".txt", kMaxFileBytes, errors))
        if (auto weapon = ParseOtherWeaponText(file.text, file.path, errors))
            weapons.push_back(std::move(*weapon));
    return weapons;
}

} // namespace Travane
