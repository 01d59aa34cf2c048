#pragma once
// Drives a level as a player would, by the route kept beside it (AutoRoute): it
// looks at its vehicle's position, heading and speed and at which buttons are
// shown, and acts only through the driving input and button presses. Pure pursuit
// on the route's points, with the speed held to each point's target and to what
// the bus can still stop in before a halt.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "world/AutoRoute.h"

namespace cw {
class World;
class VehicleController;
}

namespace cw::app {

enum class AutoOutcome { Playing, Completed, Failed };

class AutoplayDriver {
public:
    // With a seed the driver is a little human: it starts late, reacts late, aims a
    // little off the line and its hands are not steady.
    AutoplayDriver(World& world, std::optional<std::uint64_t> seed);

    // Looks and acts; call between frames.
    void beforeFrame();
    // Whether the level the driver plays is over, read from what is shown now.
    AutoOutcome outcome();
    // Hands off the wheel and pedals.
    void release();
    // What the driver did, for the trace ("press /Canvas/Ok", "stop 1 done").
    void setNotes(std::function<void(const std::string&)> notes) { notes_ = std::move(notes); }
    // Only routes of this mode are driven (empty: any).
    void setMode(std::string mode) { mode_ = std::move(mode); }
    bool hasRoute() const { return static_cast<bool>(route_); }

    // What the driver wants this frame, for a driver that works the keys instead
    // (KeyboardDriver): the speed to hold (0: stop and stay), in which gear, and the steer.
    struct Wish {
        float speed = 0;  // m/s
        bool reverse = false;
        float steer = 0;
    };
    const Wish& wish() const { return wish_; }
    // A slower player: buttons are pressed no sooner than `seconds` after they show,
    // and halts are braked for that much earlier.
    void setReaction(double seconds) { reaction_ = seconds; }
    // Halts farther than this are not seen, so not braked for yet (0: everything is seen).
    void setSight(float metres) { sight_ = metres; }

private:
    enum class Phase { Drive, Settle, Wait, Done };
    struct StopState {
        Phase phase = Phase::Drive;
        double since = 0;
        bool sawHidden = false;
        bool sawShown = false;  // on the way in
    };
    struct ButtonState {
        double seen = -1;
        bool armed = true;
    };

    void findRoute(double now);
    void takeRoute(AutoRoute& route);
    VehicleController* vehicle();
    void pressButtons(double now);
    void drive(double now);
    // Index of the point that ends the leg under way: a halt, a change of direction or the end.
    int legEnd() const;
    bool haltAt(int point) const;
    bool applies(const AutoStop& stop) const;
    const AutoStop* pendingStop(int point, int& which) const;
    bool stopDone(const AutoStop& stop, StopState& state, double now);
    Vec3 point(int i) const;
    float speedOf(int i) const;
    void pedals(float targetSpeed, float signedSpeed, bool reverse, VehicleController& car);
    void note(const std::string& line) const;

    World& world_;
    bool jitter_ = false;
    std::mt19937_64 random_;
    std::function<void(const std::string&)> notes_;

    std::string mode_;
    Ref<AutoRoute> route_;
    double lookedAt_ = -1e9;
    std::vector<Vec3> points_;
    std::vector<float> speeds_;
    std::vector<StopState> stops_;
    std::vector<ButtonState> buttons_;
    Array<ObjectRef> completed_, failed_;
    int seg_ = 0;
    int n_ = 0;
    int halts_ = 0;  // halts seen through
    bool loop_ = false;
    Vec3 lastPos_;
    bool havePos_ = false;
    float signedSpeed_ = 0;
    double startAt_ = 0;
    double leaveAt_ = -1;
    float offset_ = 0, steerNoise_ = 0;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    Wish wish_;
    double reaction_ = 0;
    float sight_ = 0;
};

} // namespace cw::app
