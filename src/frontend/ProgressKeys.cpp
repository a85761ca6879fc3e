#include "frontend/ProgressKeys.h"

namespace hf::progress
{

int32_t readOrCreate(PreferencesStore& s, Key<int32_t> k)
{
    if (s.hasKey(k.name))
        return s.getInt(k.name);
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

} // namespace hf::progress
