#pragma once
// Picks one element of a list: sounds, skins, swings, loot.
#include "platform/core/Random.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Travane
{

namespace ItemSelection
{

enum class Method
{
    Random = 0,
    // Never the element picked last (with two or more). Reorders the list:
    // the last pick is swapped to the front and the pick drawn from the rest.
    RandomExcludeLast = 1,
    Sequence = 2,
};

// The picked element, or none for an absent or empty list (`last` is then
// left alone). `last` is the index of the previous pick and receives the new one.
template <class T>
T* Select(std::vector<T>* list, int& last, Method method)
{
    if (!list || list->empty())
        return nullptr;
    const int count = int(list->size());
    int index = 0;
    switch (method)
    {
    case Method::Random: index = hf::Random::range(0, count); break;
    case Method::Sequence: index = ((last + 1) % count + count) % count; break;
    case Method::RandomExcludeLast:
        if (count >= 2)
        {
            const int previous = std::clamp(last, 0, count - 1);
            std::swap((*list)[0], (*list)[std::size_t(previous)]);
            index = hf::Random::range(1, count);
        }
        break;
    default: index = 0; break;
    }
    last = index;
    return &(*list)[std::size_t(index)];
}

template <class T>
T* Select(std::vector<T>& list, int& last, Method method)
{
    return Select(&list, last, method);
}

} // namespace ItemSelection

} // namespace Travane
