#pragma once
// Every key the game keeps in the preferences store, with its type and the
// default that "written on start when absent" readers store. No other code
// spells a key string.
#include "platform/services/PreferencesStore.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace hf::progress
{

template <class T>
struct Key
{
    std::string_view name;
    T absent; // what a reader uses (and, for the start pattern, writes) when the key is missing
};

// Presence is the flag; the writers store 0 and nobody reads the value.
struct Flag
{
    std::string_view name;
};

// Balance and cards.
inline constexpr Key<int32_t> Coins{"coins", 0};
inline constexpr Key<int32_t> SpeedUpCard{"speedUpCard", 0};
inline constexpr Key<int32_t> MagnetCard{"magnetCard", 0};
inline constexpr Key<int32_t> InvisibleCard{"invisible", 0};
inline constexpr Key<int32_t> DocumentCard{"documentCard", 0};

// Unlocks. Enemy 1 (Crazy) is always available and has no key.
inline constexpr Flag EnemyTwo{"enemyTwo"};
inline constexpr Flag EnemyThree{"enemyThree"};
inline constexpr Flag EnemyFour{"enemyFour"};
inline constexpr Flag EnemyFive{"enemyFive"};
inline constexpr Flag TutorialLevel{"tutoLevel"};
inline constexpr Flag SewerLevel{"swerLevel"};
inline constexpr Flag BasementLevel{"basementLevel"};

// One-time rewards.
inline constexpr Flag InstagramCoinsCollected{"instCoinsCollected"};
inline constexpr Flag TwitterCoinsCollected{"twitterCoinsCollected"};
inline constexpr Flag YoutubeCoinsCollected{"ytbCoinsCollected"};
inline constexpr Flag ReviewApp{"reviewApp"};
inline constexpr std::string_view DailyRewardDate = "CollectFreeCoinPerDayDate";

// Options. "effect" and "vibration" are inverted: 0 means on.
inline constexpr Key<int32_t> Quality{"quality", 2};
inline constexpr Key<int32_t> Effect{"effect", 1};
inline constexpr Key<int32_t> Vibration{"vibration", 0};
inline constexpr Key<float> Volume{"volume", 1.0f};
inline constexpr Key<float> Brightness{"brightness", 0.0f};
inline constexpr Key<float> Sensitivity{"sensitivity", 0.2f};
// Sound captions and the enemy marker: 1 shows them, anything else does not.
inline constexpr Key<int32_t> Captions{"captions", 0};

inline constexpr std::array<Key<int32_t>, 4> CardKeys{SpeedUpCard, MagnetCard, InvisibleCard, DocumentCard};

// Plain reads: absent gives the store's 0 / 0.0.
inline int32_t read(const PreferencesStore& s, Key<int32_t> k) { return s.getInt(k.name); }
inline float read(const PreferencesStore& s, Key<float> k) { return s.getFloat(k.name); }
inline void write(PreferencesStore& s, Key<int32_t> k, int32_t v) { s.setInt(k.name, v); }
inline void write(PreferencesStore& s, Key<float> k, float v) { s.setFloat(k.name, v); }

// The start pattern: read the key if present, else write its default and use it.
int32_t readOrCreate(PreferencesStore& s, Key<int32_t> k);
float readOrCreate(PreferencesStore& s, Key<float> k);

// The range a stored number must lie in to be used as it is.
template <class T>
struct Range
{
    T min;
    T max;
};
inline constexpr Range<int32_t> AnyInt{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
inline constexpr Range<int32_t> CoinsRange{0, std::numeric_limits<int32_t>::max()};
inline constexpr Range<float> VolumeRange{0.0f, 1.0f};       // linear factor
inline constexpr Range<float> BrightnessRange{-1.0f, 1.0f};  // offset
inline constexpr Range<float> SensitivityRange{0.01f, 1.0f}; // degrees per pixel of drag

// Reads a stored number for use. Absent: the key's default. A value of
// another type, or a float that is not finite, counts as absent, and one
// outside `range` is clamped into it, each with a warning naming the key.
// The store keeps what it holds.
int32_t readChecked(const PreferencesStore& s, Key<int32_t> k, Range<int32_t> range = AnyInt);
float readChecked(const PreferencesStore& s, Key<float> k, Range<float> range);

inline bool isSet(const PreferencesStore& s, Flag f) { return s.hasKey(f.name); }
inline void set(PreferencesStore& s, Flag f) { s.setInt(f.name, 0); }

} // namespace hf::progress
