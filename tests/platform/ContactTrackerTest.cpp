#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/BulletContacts.h"

using namespace cw;

namespace {

// Collider i sits on object i (serials from 1); triggers are odd, volumes start at 1000.
ContactSide side(uint64_t i, bool trigger) { return ContactSide{i, ObjectId{0, i}, ObjectId{}, trigger}; }

std::string text(const std::vector<ContactEvent>& events) {
    static const char* kinds[] = {"exit", "enter", "stay", "hit"};
    std::string out;
    for (const ContactEvent& e : events)
        out += std::string(kinds[static_cast<int>(e.kind)]) + " " + std::to_string(e.self.serial) + ">" +
               std::to_string(e.other.serial) + "\n";
    return out;
}

// What the tracker must say: per kind, in the order of (self, other).
std::string expected(const char* kind, std::vector<std::pair<uint64_t, uint64_t>> pairs) {
    std::vector<std::pair<uint64_t, uint64_t>> both;
    for (auto [a, b] : pairs) both.insert(both.end(), {{a, b}, {b, a}});
    std::sort(both.begin(), both.end());
    std::string out;
    for (auto [self, other] : both) out += std::string(kind) + " " + std::to_string(self) + ">" + std::to_string(other) + "\n";
    return out;
}

} // namespace

// A step's pairs come in Bullet's order, some twice; what the scripts hear is sorted
// and once per pair of objects, whether a step has a few contacts or many.
TEST(ContactTrackerTest, EventsComeOncePerPairInOrderForFewOrManyContacts) {
    for (int n : {3, 40}) {
        SCOPED_TRACE(n);
        std::vector<std::pair<uint64_t, uint64_t>> triggers, solids;
        for (int i = 0; i < n; ++i) triggers.emplace_back(1 + i % 3, 1000 + i);
        for (int i = 0; i < n; ++i) solids.emplace_back(2000 + i, 2 + i % 2 * 2);
        std::vector<std::tuple<uint64_t, uint64_t, bool>> given;
        for (auto [a, b] : triggers) given.emplace_back(b, a, true);
        for (auto [a, b] : solids) given.emplace_back(a, b, false);
        given.insert(given.end(), given.begin(), given.begin() + n / 2);  // some twice
        std::shuffle(given.begin(), given.end(), std::mt19937(7));

        ContactTracker t;
        std::vector<ContactEvent> events;
        t.begin();
        for (auto [a, b, trigger] : given) t.touch(side(a, trigger), side(b, false));
        t.end(events);
        EXPECT_EQ(text(events), expected("enter", triggers) + expected("hit", solids));

        // Half the volumes are left: they exit; the rest stay; solids say nothing more.
        std::vector<std::pair<uint64_t, uint64_t>> left(triggers.begin(), triggers.begin() + n / 2),
            kept(triggers.begin() + n / 2, triggers.end());
        t.begin();
        for (auto it = given.rbegin(); it != given.rend(); ++it) {
            auto [a, b, trigger] = *it;
            if (!trigger || a >= 1000 + static_cast<uint64_t>(n / 2)) t.touch(side(a, trigger), side(b, false));
        }
        t.end(events);
        EXPECT_EQ(text(events), expected("exit", left) + expected("stay", kept));

        // A kept volume goes away: its exits at once, and nothing of it on the next step.
        std::vector<ContactEvent> gone = t.dropCollider(kept.front().second);
        EXPECT_EQ(text(gone), expected("exit", {kept.front()}));
        EXPECT_TRUE(t.wasTouching(kept.back().first, kept.back().second));
        EXPECT_FALSE(t.wasTouching(kept.front().first, kept.front().second));
    }
}
