#pragma once
// Plays a level as a person at a keyboard would: the autoplay driver decides where to go
// and how fast, and this one works only W, A, S and D (and clicks the buttons a player
// sees), through the window's own key mapping (DrivingControls). Every key press is held
// at least kMinHold; what it does answers what it saw kReaction ago; it sees no farther
// than the chase camera's view reaches.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/AutoplayDriver.h"
#include "platform/Math.h"
#include "app/window/DrivingControls.h"

namespace cw {
class World;
}

namespace cw::app {

class KeyboardDriver {
public:
    static constexpr double kReaction = 0.25;  // s from seeing to pressing
    static constexpr double kMinHold = 0.1;    // s: the shortest press

    KeyboardDriver(World& world, std::optional<std::uint64_t> seed);

    // Looks, presses and releases keys; call between frames.
    void beforeFrame();
    AutoOutcome outcome() { return planner_.outcome(); }
    // Lets go of every key.
    void release();
    void setNotes(std::function<void(const std::string&)> notes) { planner_.setNotes(std::move(notes)); }
    void setMode(std::string mode) { planner_.setMode(std::move(mode)); }
    bool hasRoute() const { return planner_.hasRoute(); }

    // The keys down now, and how many presses each has had.
    const DeviceState& keys() const { return keys_; }
    int presses() const { return presses_; }
    // The shortest press so far, in seconds (a press still held counts from when it began).
    double shortestPress() const { return shortest_; }

private:
    struct Key {
        bool down = false;
        double since = -1e9;
    };
    // What was seen in one frame, acted on kReaction later.
    struct Seen {
        double at = 0;
        AutoplayDriver::Wish wish;
        float speed = 0;  // m/s
        bool reverse = false;
        bool driving = false;  // a vehicle that answers the keys
    };
    void set(Key& k, bool want, double now);
    void choosePedals(const Seen& s, double now);
    void chooseSteer(const Seen& s, double now);
    float viewDistance();

    World& world_;
    AutoplayDriver planner_;
    DrivingControls controls_;
    std::deque<Seen> seen_;
    Key up_, down_, left_, right_;
    DeviceState keys_;
    int presses_ = 0;
    double shortest_ = 1e9;
    double lastFrame_ = -1;
    Vec3 lastPos_;
    bool havePos_ = false;
};

} // namespace cw::app
