#include "engine/Multicast.h"

namespace engine {

void Multicast::Fire() const {
    // Holding the list keeps it, and every entry in it, alive and unchanged for this firing,
    // even if a handler edits this list or destroys its owner.
    const std::shared_ptr<const std::vector<EntryPtr>> entries = entries_;
    if (!entries) return;
    for (const EntryPtr& entry : *entries) {
        if (entry->Live()) entry->Call();
    }
}

std::size_t Multicast::Count() const {
    if (!entries_) return 0;
    return static_cast<std::size_t>(std::count_if(entries_->begin(), entries_->end(),
                                                  [](const EntryPtr& entry) { return entry->Live(); }));
}

// Shared means a firing (or a copy of this list) still holds it, so it is copied instead of
// edited. Entries of destroyed targets are dropped here, where the list is rewritten anyway,
// so lists whose listeners come and go do not grow without bound.
std::vector<Multicast::EntryPtr>& Multicast::Writable() {
    if (!entries_ || entries_.use_count() > 1) {
        auto fresh = std::make_shared<std::vector<EntryPtr>>();
        if (entries_) {
            fresh->reserve(entries_->size() + 1);
            std::copy_if(entries_->begin(), entries_->end(), std::back_inserter(*fresh),
                         [](const EntryPtr& entry) { return entry->Live(); });
        }
        entries_ = std::move(fresh);
    } else {
        std::erase_if(*entries_, [](const EntryPtr& entry) { return !entry->Live(); });
    }
    return *entries_;
}

}  // namespace engine
