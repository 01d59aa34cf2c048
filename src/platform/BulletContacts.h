#pragma once
// Which colliders touch, step by step, turned into the trigger and collision
// callbacks of the objects involved. Knows nothing of Bullet.
//
// Each touching pair of colliders reaches the scripts of both colliders' objects and,
// when a collider belongs to a rigid body on another object, that body's object too;
// `other` is always the other collider's object. An object hears one enter per other
// object however many of its colliders touch it, and one exit when the last stops.
#include <algorithm>
#include <cstdint>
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
    bool wasTouching(uint64_t colliderA, uint64_t colliderB) const;
    // A pair touches in this step. A pair with a trigger reports enter / stay / exit,
    // a pair of solids collision enter.
    void touch(const ContactSide& a, const ContactSide& b) {
        next_.push_back(Pair{key(a.collider, b.collider), a, b, a.trigger || b.trigger});
    }
    // Ends the step: exits, then enters, then stays, then collisions, into `events`.
    void end(std::vector<ContactEvent>& events);
    // A collider is leaving the world: the exits this causes, for delivery at once.
    std::vector<ContactEvent> dropCollider(uint64_t collider);
    void clear();
    bool empty() const { return pairs_.empty(); }

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Pair {
        PairKey key;
        ContactSide a, b;
        bool trigger = false;
    };
    // Who hears of a pair: kind (0 trigger, 1 collision), self serial, other serial.
    struct Receiver {
        std::tuple<int, uint64_t, uint64_t> key;
        ObjectId self, other;
    };
    static PairKey key(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    // Kept sorted by key, each key once (the first one given), as the steps read them
    // in order; reused from step to step, so a step allocates nothing.
    void receiversOf(const std::vector<Pair>& pairs, std::vector<Receiver>& out);
    void changes(const std::vector<Receiver>& now, bool withEntries, std::vector<ContactEvent>& out);

    std::vector<Pair> pairs_, next_;
    std::vector<Receiver> receivers_, now_;
    std::vector<ContactEvent> enters_, stays_, hits_;
};

} // namespace cw
