#pragma once
// Which colliders touch, step by step, turned into the trigger and collision
// callbacks of the objects involved. Knows nothing of Bullet.
//
// Each touching pair of colliders reaches the scripts of both colliders' objects and,
// when a collider belongs to a rigid body on another object, that body's object too;
// `other` is always the other collider's object. An object hears one enter per other
// object however many of its colliders touch it, and one exit when the last stops.
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Ref.h"

namespace cw {

struct ContactSide {
    uint64_t collider = 0;  // the collider's serial
    ObjectId object;        // the collider's object
    ObjectId bodyObject;    // its rigid body's object, when it has one
    bool trigger = false;
};

struct ContactEvent {
    enum class Kind { Exit, Enter, Stay, Collision };
    Kind kind;
    ObjectId self, other;
};

class ContactTracker {
public:
    void begin() { next_.clear(); }
    bool wasTouching(uint64_t colliderA, uint64_t colliderB) const { return pairs_.contains(key(colliderA, colliderB)); }
    // A pair touches in this step. A pair with a trigger reports enter / stay / exit,
    // a pair of solids collision enter.
    void touch(const ContactSide& a, const ContactSide& b);
    // Ends the step: exits, then enters, then stays, then collisions.
    std::vector<ContactEvent> end();
    // A collider is leaving the world: the exits this causes, for delivery at once.
    std::vector<ContactEvent> dropCollider(uint64_t collider);
    void clear();
    bool empty() const { return pairs_.empty(); }

private:
    struct Pair {
        ContactSide a, b;
        bool trigger = false;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;
    // kind (0 trigger, 1 collision), self serial, other serial -> self, other
    using Receivers = std::map<std::tuple<int, uint64_t, uint64_t>, std::pair<ObjectId, ObjectId>>;
    static PairKey key(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    static Receivers receiversOf(const std::map<PairKey, Pair>& pairs);
    std::vector<ContactEvent> changes(const Receivers& now, bool withEntries) const;

    std::map<PairKey, Pair> pairs_, next_;
    Receivers receivers_;
};

} // namespace cw
