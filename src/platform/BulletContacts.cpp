/*
 * Turns the colliders that touch in a step into events by comparing sorted lists from two steps.
 * Pairs are collected between begin and end; end sorts them, expands them into receivers and walks
 * the old and new receivers side by side. A receiver found only in the new list yields an enter or
 * a collision, one found only in the old a trigger exit. dropCollider makes the same comparison
 * between steps, after taking out one collider's pairs.
 */
#include "platform/BulletContacts.h"

namespace cw {

namespace {
// Sorts by key and keeps the first of each key, as a map's emplace would.
template <class T, class Key>
void sortUnique(std::vector<T>& v, Key key) {
    // Equal keys must keep their order, since the erase below keeps the first one given. The
    // insertion sort does so by swapping only on strictly less.
    auto less = [&](const T& a, const T& b) { return key(a) < key(b); };
    if (v.size() <= 16) {  // a step's few contacts: in place, without the merge's buffer
        for (size_t i = 1; i < v.size(); ++i)
            for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    } else {
        std::stable_sort(v.begin(), v.end(), less);
    }
    v.erase(std::unique(v.begin(), v.end(), [&](const T& a, const T& b) { return key(a) == key(b); }), v.end());
}
} // namespace

bool ContactTracker::wasTouching(uint64_t colliderA, uint64_t colliderB) const {
    PairKey k = key(colliderA, colliderB);
    // Searches the last finished step, which is sorted; pairs touched so far in the current step
    // do not count.
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), k, [](const Pair& p, const PairKey& want) { return p.key < want; });
    return it != pairs_.end() && it->key == k;
}

void ContactTracker::receiversOf(const std::vector<Pair>& pairs, std::vector<Receiver>& out) {
    out.clear();
    auto add = [&](int kind, ObjectId self, ObjectId other) {
        // Drops a side without an object, and an object that would hear of itself, such as a body
        // touched by a collider on its own object.
        if (self.valid() && other.valid() && !(self == other)) out.push_back({std::tuple{kind, self.serial, other.serial}, self, other});
    };
    for (const Pair& p : pairs) {
        int kind = p.trigger ? 0 : 1;
        // Both directions are told. If a collider on child C of body B touches V, which has no
        // body, then C and B hear of V, and V hears of C.
        for (auto [self, other] : {std::pair{&p.a, &p.b}, std::pair{&p.b, &p.a}}) {
            add(kind, self->object, other->object);
            if (self->bodyObject.valid() && !(self->bodyObject == self->object)) add(kind, self->bodyObject, other->object);
        }
    }
    sortUnique(out, [](const Receiver& r) { return r.key; });
}

void ContactTracker::changes(const std::vector<Receiver>& now, bool withEntries, std::vector<ContactEvent>& out) {
    using K = ContactEvent::Kind;
    out.clear();
    enters_.clear();
    stays_.clear();
    hits_.clear();
    // Both sorted: one walk finds what is in either or both.
    auto was = receivers_.begin();
    auto is = now.begin();
    while (was != receivers_.end() || is != now.end()) {
        // With old keys 1, 3 and new keys 2, 3, the walk finds 1 gone, 2 fresh and 3 in both.
        bool gone = is == now.end() || (was != receivers_.end() && was->key < is->key);
        bool fresh = !gone && (was == receivers_.end() || is->key < was->key);
        if (gone) {
            // Only triggers report an exit; a collision ends silently.
            if (std::get<0>(was->key) == 0) out.push_back({K::Exit, was->self, was->other});
            ++was;
            continue;
        }
        if (withEntries) {
            if (std::get<0>(is->key) == 1) {
                if (fresh) hits_.push_back({K::Collision, is->self, is->other});
            } else {
                (fresh ? enters_ : stays_).push_back({fresh ? K::Enter : K::Stay, is->self, is->other});
            }
        }
        if (!fresh) ++was;
        ++is;
    }
    out.insert(out.end(), enters_.begin(), enters_.end());
    out.insert(out.end(), stays_.begin(), stays_.end());
    out.insert(out.end(), hits_.begin(), hits_.end());
}

void ContactTracker::end(std::vector<ContactEvent>& events) {
    sortUnique(next_, [](const Pair& p) { return p.key; });
    pairs_.swap(next_);
    next_.clear();
    receiversOf(pairs_, now_);
    changes(now_, true, events);
    receivers_.swap(now_);
}

// An object that still touches the other through a second collider keeps its receiver, so it gets
// no exit.
std::vector<ContactEvent> ContactTracker::dropCollider(uint64_t collider) {
    size_t before = pairs_.size();
    std::erase_if(pairs_, [&](const Pair& p) { return p.key.first == collider || p.key.second == collider; });
    if (pairs_.size() == before) return {};
    receiversOf(pairs_, now_);
    std::vector<ContactEvent> events;
    changes(now_, false, events);
    // Stored so that the next end does not report these exits again.
    receivers_.swap(now_);
    return events;
}

void ContactTracker::clear() {
    pairs_.clear();
    next_.clear();
    receivers_.clear();
    now_.clear();
}

} // namespace cw
