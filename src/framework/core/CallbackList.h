#pragma once
// Ordered list of delegates with the framework's list rules: adding appends
// (duplicates allowed, each runs once per entry), removing takes out the most
// recently added equal entry, and a notification reads the list once, so that
// callbacks added or removed while it runs count from the next one on.
//
// A notification holds a shared snapshot of the entries; an edit made while a
// snapshot is alive copies the entries first. Without a running notification
// edits work in place and notifications allocate nothing.
#include "framework/core/Delegate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Travane
{

template <typename Sig>
class CallbackList
{
public:
    using Callback = Delegate<Sig>;
    using Snapshot = std::shared_ptr<const std::vector<Callback>>;

    void Add(Callback callback)
    {
        if (!callback)
            return;
        writable().push_back(std::move(callback));
    }

    void Remove(const Callback& callback)
    {
        if (!entries_)
            return;
        auto found = std::find(entries_->rbegin(), entries_->rend(), callback);
        if (found == entries_->rend())
            return;
        std::size_t index = std::size_t(std::distance(found, entries_->rend()) - 1);
        auto& list = writable();
        list.erase(list.begin() + std::ptrdiff_t(index));
    }

    // Replaces every entry with this one; an empty delegate empties the list.
    void Set(Callback callback)
    {
        Clear();
        Add(std::move(callback));
    }

    void Clear()
    {
        if (!entries_)
            return;
        if (entries_.use_count() > 1)
            entries_.reset();
        else
            entries_->clear();
    }

    bool Empty() const { return !entries_ || entries_->empty(); }
    std::size_t Size() const { return entries_ ? entries_->size() : 0; }
    bool Contains(const Callback& callback) const
    {
        return entries_ && std::find(entries_->begin(), entries_->end(), callback) != entries_->end();
    }

    Snapshot Read() const { return entries_; }

private:
    std::vector<Callback>& writable()
    {
        if (!entries_)
            entries_ = std::make_shared<std::vector<Callback>>();
        else if (entries_.use_count() > 1)
            entries_ = std::make_shared<std::vector<Callback>>(*entries_);
        return *entries_;
    }

    std::shared_ptr<std::vector<Callback>> entries_;
};

} // namespace Travane
