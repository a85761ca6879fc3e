/*
 * Reads numbers from the preferences store in two ways. readOrCreate writes the default for a
 * missing key and otherwise returns the typed getter's result unchecked. readChecked never writes:
 * it inspects the stored variant itself and falls back to the default or clamps, with a warning.
 */
#include "frontend/ProgressKeys.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace hf::progress
{

namespace
{

template <class T>
std::string text(T value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

template <class T>
T mistyped(Key<T> k, const char* what)
{
    Log::warning("stored \"" + std::string(k.name) + "\" is " + what + "; using its default " + text(k.absent));
    return k.absent;
}

template <class T>
T clamped(Key<T> k, T value, Range<T> range)
{
    // NaN would pass through std::clamp unchanged, so the float reader rejects it before calling
    // this. With a range of 0 to 1, a stored 1.5 becomes 1.
    const T inside = std::clamp(value, range.min, range.max);
    if (inside != value)
        Log::warning("stored \"" + std::string(k.name) + "\" = " + text(value) + " is outside " + text(range.min) +
                     " to " + text(range.max) + "; using " + text(inside));
    return inside;
}

} // namespace

int32_t readOrCreate(PreferencesStore& s, Key<int32_t> k)
{
    if (s.hasKey(k.name))
        return s.getInt(k.name);
    // From here on the key exists, so the next call takes the branch above.
    s.setInt(k.name, k.absent);
    return k.absent;
}

float readOrCreate(PreferencesStore& s, Key<float> k)
{
    if (s.hasKey(k.name))
        return s.getFloat(k.name);
    s.setFloat(k.name, k.absent);
    return k.absent;
}

int32_t readChecked(const PreferencesStore& s, Key<int32_t> k, Range<int32_t> range)
{
    const std::optional<PreferencesStore::Value> stored = s.value(k.name);
    if (!stored)
        return k.absent;
    const int32_t* value = std::get_if<int32_t>(&*stored);
    if (!value)
        return mistyped(k, "not a whole number");
    return clamped(k, *value, range);
}

float readChecked(const PreferencesStore& s, Key<float> k, Range<float> range)
{
    const std::optional<PreferencesStore::Value> stored = s.value(k.name);
    if (!stored)
        return k.absent;
    // get_if yields null for any other stored type, so a whole number under a float key is not
    // converted but replaced by the default.
    const float* value = std::get_if<float>(&*stored);
    if (!value)
        return mistyped(k, "not a decimal number");
    if (!std::isfinite(*value))
        return mistyped(k, "not a finite number");
    return clamped(k, *value, range);
}

} // namespace hf::progress
