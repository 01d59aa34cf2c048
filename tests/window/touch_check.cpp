// The window played by two fingers that are not there: SDL's finger events (and the
// pretend mouse SDL makes of the first finger) are pushed as a phone's browser page
// would send them. Run on an X display (xvfb-run):
//
//   touch_check DATA_DIR SHOT.png   Pick-up level 1: finger taps start the engine and
//                                   close the objective; then one finger holds GAS and
//                                   another the left arrow: the coach gets full throttle
//                                   and full left lock at once, the scene sees two
//                                   touches, and the picture is kept.
//
// Prints what it saw; exits 0 when every check held.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/SessionHook.h"
#include "app/window/DrivingControls.h"
#include "app/window/Layout.h"
#include "app/window/UiStack.h"
#include "app/window/Window.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/PrefStore.h"

namespace {

using namespace cw;

constexpr double kStep = 1.0 / 50;
constexpr double kShotAt = 17;  // game seconds: the picture is taken then, both fingers down

void push(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / Letterbox::kRefW;  // the window is the reference screen's size
    e.tfinger.y = y / Letterbox::kRefH;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void pushPretendMouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    SDL_PushEvent(&e);
}

// A tap on a UI button as a phone gives it: SDL moves its pretend mouse to the finger
// (here: the pointer is warped there first) and presses it with the finger.
struct Tap {
    int frame = 0;
    float x = 0, y = 0;
    // One frame of the tap; true once it is over.
    bool step(SDL_Window* window) {
        if (frame == 0) SDL_WarpMouseInWindow(window, static_cast<int>(x), static_cast<int>(y));
        if (frame == 3) {
            push(SDL_FINGERDOWN, 7, x, y);
            pushPretendMouse(SDL_MOUSEBUTTONDOWN, x, y);
        }
        if (frame == 6) {
            push(SDL_FINGERUP, 7, x, y);
            pushPretendMouse(SDL_MOUSEBUTTONUP, x, y);
        }
        return ++frame > 12;
    }
};

class TouchScript : public SessionHook {
public:
    bool passed() const { return ok_ && held_ >= 10; }
    void begin(const std::string&, const PrefStore&, InputService&, const AppService&) override {}
    void step(World& world, InputService& input, double) override {
        // What the last frame's events gave, before the world reads it.
        check(world, input);
        world.step(kStep);
    }
    void end(World&, const PrefStore&, const AppService&) override {
        if (held_ < 10) say(false, "the fingers held the controls for " + std::to_string(held_) + " frames only");
        else std::printf("     held for %d frames, the coach at %.1f km/h\n", held_, speed_);
    }

private:
    void say(bool ok, const std::string& what) {
        if (ok && !said_.insert(what).second) return;  // the same news each frame once
        std::printf("%s %s at %.2f s\n", ok ? "ok  " : "FAIL", what.c_str(), time_);
        std::fflush(stdout);
        ok_ = ok_ && ok;
    }
    // Taps the button at `path` while it shows; true once it is gone.
    bool tapAway(World& world, const char* path) {
        ObjectRef o = world.find(path);
        if (tap_) {  // a tap begun is lifted, whatever its press did
            if (tap_->step(SDL_GL_GetCurrentWindow())) tap_.reset();
            return false;
        }
        if (!o || !o->activeInHierarchy()) return true;
        const Looks& l = o->looks();
        tap_ = Tap{0, l.rect[0] + l.rect[2] / 2, l.rect[1] + l.rect[3] / 2};
        tap_->step(SDL_GL_GetCurrentWindow());
        return false;
    }
    void check(World& world, InputService& input) {
        time_ = world.time().unscaledTime;
        switch (stage_) {
        case 0:  // the start-engine button, after the intro
            tapAway(world, "/Canvas/StartEnginePanel/StartEngineBtn");
            if (VehicleController* car = playerVehicle(world); car && car->engineRunning) {
                say(true, "a finger's tap started the engine");
                stage_ = 1;
            }
            break;
        case 1:  // the objective's OK, once it is up
            if (ObjectRef ok = world.find("/Canvas/Objective1/OkButton"); ok && ok->activeInHierarchy()) objective_ = true;
            if (objective_ && tapAway(world, "/Canvas/Objective1/OkButton") && onScreenControlsShown(world)) {
                say(true, "a finger's tap closed the objective: the controls show");
                VehicleSettings::controlScheme = ControlScheme::Buttons;
                const ControlLayout l = sceneControlLayout(world);
                gasX_ = l.gas.x + l.gas.w / 2, gasY_ = l.gas.y + l.gas.h / 2;
                leftX_ = l.left.x + l.left.w / 2, leftY_ = l.left.y + l.left.h / 2;
                push(SDL_FINGERDOWN, 101, gasX_, gasY_);
                pushPretendMouse(SDL_MOUSEBUTTONDOWN, gasX_, gasY_);
                push(SDL_FINGERDOWN, 102, leftX_, leftY_);
                stage_ = 2;
            }
            break;
        case 2:
            say(input.throttle == 1 && input.steer == -1, "one finger on GAS, one on <: full throttle and full left lock at once");
            say(input.touchCount() == 2, "the scene sees " + std::to_string(input.touchCount()) + " touches");
            if (VehicleController* car = playerVehicle(world); car && car->throttleInput == 1 && car->steerInput == -1) {
                ++held_;
                speed_ = car->speed;
            }
            break;
        default: break;
        }
    }
    int stage_ = 0;
    bool objective_ = false;
    int held_ = 0;  // frames the coach had both
    bool ok_ = true;
    double time_ = 0;
    float speed_ = 0;
    std::set<std::string> said_;
    std::optional<Tap> tap_;
    float gasX_ = 0, gasY_ = 0, leftX_ = 0, leftY_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: touch_check DATA_DIR SHOT.png\n");
        return 2;
    }
    std::filesystem::path data = argv[1];
    std::filesystem::remove_all(data);
    WindowOptions o;
    o.contentDir = COACHWAY_CONTENT_DIR;
    o.storeFile = PrefStore::defaultFile(data.c_str());
    o.scene = "GamePlay";
    o.seconds = kShotAt;  // frames at a fixed step; the picture with both fingers down
    o.screenshot = argv[2];
    auto script = std::make_shared<TouchScript>();
    o.session = script;
    const int code = runWindow(o);
    const bool passed = script->passed();
    std::printf("%s\n", passed ? "touch check passed" : "touch check FAILED");
    return code == 0 && passed ? 0 : 1;
}
