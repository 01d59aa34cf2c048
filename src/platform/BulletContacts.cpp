#include "platform/BulletContacts.h"

namespace cw {

void ContactTracker::touch(const ContactSide& a, const ContactSide& b) {
    next_.emplace(key(a.collider, b.collider), Pair{a, b, a.trigger || b.trigger});
}

ContactTracker::Receivers ContactTracker::receiversOf(const std::map<PairKey, Pair>& pairs) {
    Receivers out;
    auto add = [&](int kind, ObjectId self, ObjectId other) {
        if (self.valid() && other.valid() && !(self == other)) out.emplace(std::tuple{kind, self.serial, other.serial}, std::pair{self, other});
    };
    for (const auto& [k, p] : pairs) {
        int kind = p.trigger ? 0 : 1;
        for (auto [self, other] : {std::pair{&p.a, &p.b}, std::pair{&p.b, &p.a}}) {
            add(kind, self->object, other->object);
            if (self->bodyObject.valid() && !(self->bodyObject == self->object)) add(kind, self->bodyObject, other->object);
        }
    }
    return out;
}

std::vector<ContactEvent> ContactTracker::changes(const Receivers& now, bool withEntries) const {
    using K = ContactEvent::Kind;
    std::vector<ContactEvent> exits, enters, stays, hits;
    for (const auto& [k, who] : receivers_)
        if (std::get<0>(k) == 0 && !now.contains(k)) exits.push_back({K::Exit, who.first, who.second});
    if (withEntries) {
        for (const auto& [k, who] : now) {
            bool was = receivers_.contains(k);
            if (std::get<0>(k) == 1) {
                if (!was) hits.push_back({K::Collision, who.first, who.second});
            } else {
                (was ? stays : enters).push_back({was ? K::Stay : K::Enter, who.first, who.second});
            }
        }
    }
    exits.insert(exits.end(), enters.begin(), enters.end());
    exits.insert(exits.end(), stays.begin(), stays.end());
    exits.insert(exits.end(), hits.begin(), hits.end());
    return exits;
}

std::vector<ContactEvent> ContactTracker::end() {
    pairs_.swap(next_);
    next_.clear();
    Receivers now = receiversOf(pairs_);
    std::vector<ContactEvent> events = changes(now, true);
    receivers_ = std::move(now);
    return events;
}

std::vector<ContactEvent> ContactTracker::dropCollider(uint64_t collider) {
    size_t before = pairs_.size();
    std::erase_if(pairs_, [&](const auto& kv) { return kv.first.first == collider || kv.first.second == collider; });
    if (pairs_.size() == before) return {};
    Receivers now = receiversOf(pairs_);
    std::vector<ContactEvent> events = changes(now, false);
    receivers_ = std::move(now);
    return events;
}

void ContactTracker::clear() {
    pairs_.clear();
    next_.clear();
    receivers_.clear();
}

} // namespace cw
