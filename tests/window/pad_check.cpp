// The window played with a gamepad that is not there: SDL's virtual joystick, given a
// controller's axes and buttons and a mapping, is opened by the game as a game
// controller. A script moves its stick and presses its buttons frame by frame and
// checks what the game did with them. Run on an X display (xvfb-run):
//
//   pad_check drive DATA_DIR   Parking level 1: the D-pad highlights the engine button,
//                              A presses it, the stick steers the coach (Wheel, Tilt and
//                              Buttons), the trigger drives it into the yard's edge, and
//                              the knock's vibration reaches the pad's rumble.
//   pad_check menu DATA_DIR    The result screen: the D-pad moves the highlight over
//                              Next, Restart and Home, A presses Home, the main menu loads.
//
// Prints what it saw; exits 0 when every check held.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "window/VirtualPad.h"

#include "app/SessionHook.h"
#include "app/window/DrivingControls.h"
#include "app/window/Window.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/PrefStore.h"

namespace {

using namespace cw;

constexpr double kStep = 1.0 / 50;
constexpr Sint16 kFull = 32767, kReleased = -32768;

int SDLCALL onRumble(void* userdata, Uint16 low, Uint16 high);

struct Pad {
    SDL_Joystick* stick = nullptr;
    int rumbles = 0;
    Uint16 low = 0, high = 0;

    // A pad with every button and axis of a game controller, and its mapping.
    bool plugIn() {
        SDL_VirtualJoystickDesc d = cwtest::gamepadDesc("pad check", this, onRumble);
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) {
            std::printf("cannot attach a virtual pad: %s\n", SDL_GetError());
            return false;
        }
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        // Buttons and axes in SDL's own order.
        const std::string mapping = std::string(guid) +
            ",pad check,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
            "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
            "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
        if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
            std::printf("cannot map the virtual pad: %s\n", SDL_GetError());
            return false;
        }
        stick = SDL_JoystickOpen(index);
        if (!stick || !SDL_IsGameController(index)) {
            std::printf("the virtual pad is no game controller: %s\n", SDL_GetError());
            return false;
        }
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kReleased);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
        return true;
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) const { SDL_JoystickSetVirtualAxis(stick, a, v); }
    void button(SDL_GameControllerButton b, bool down) const { SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0); }
};

int SDLCALL onRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* pad = static_cast<Pad*>(userdata);
    if (low == 0 && high == 0) return 0;  // the end of a buzz
    ++pad->rumbles;
    pad->low = low;
    pad->high = high;
    return 0;
}

// A script of beats: each beat runs frame after frame until it says it is done, or
// fails when its time runs out.
struct Beat {
    std::string what;
    double within = 0;  // seconds of game time
    std::function<bool(World&)> frame;
};

class PadScript : public SessionHook {
public:
    void setBeats(std::vector<Beat> beats) { beats_ = std::move(beats); }
    Pad pad;
    bool passed() const { return ok_ && next_ == beats_.size(); }

    void begin(const std::string&, const PrefStore&, InputService&, const AppService&) override {
        ok_ = pad.plugIn();
        if (!ok_) next_ = beats_.size();
    }
    void step(World& world, InputService&, double) override {
        world.step(kStep);
        if (next_ >= beats_.size()) {
            world.services().app.quitRequested = true;
            return;
        }
        Beat& b = beats_[next_];
        if (started_ < 0) started_ = world.time().unscaledTime;
        const double t = world.time().unscaledTime - started_;
        if (b.frame(world)) {
            std::printf("ok   %-60s at %.2f s\n", b.what.c_str(), world.time().unscaledTime);
            ++next_;
            started_ = -1;
        } else if (t > b.within) {
            std::printf("FAIL %-60s not within %.1f s (scene %s)\n", b.what.c_str(), b.within,
                        world.scenes().activeName().c_str());
            ok_ = false;
            next_ = beats_.size();
        }
        std::fflush(stdout);
    }
    void end(World&, const PrefStore&, const AppService&) override {}

private:
    std::vector<Beat> beats_;
    size_t next_ = 0;
    double started_ = -1;
    bool ok_ = true;
};

bool shown(World& w, const char* path) {
    ObjectRef o = w.find(path);
    return o && o->activeInHierarchy();
}

float yaw(World& w, const char* path) {
    ObjectRef o = w.find(path);
    return o ? o->eulerAngles().y : 0;
}

// Degrees turned from `from` to `to`, the short way round.
float turned(float from, float to) { return std::remainder(to - from, 360.0f); }

// Holds a button for a few frames, then lets go: done once it is up again.
std::function<bool(World&)> tap(PadScript& s, SDL_GameControllerButton b) {
    return [&s, b, n = 0](World&) mutable {
        s.pad.button(b, n < 4);
        return ++n > 8;
    };
}

std::vector<Beat> driveBeats(PadScript& s) {
    auto coach = [](World& w) { return playerVehicle(w); };
    auto heading = std::make_shared<float>(0);
    auto start = std::make_shared<Vec3>();
    std::vector<Beat> b;
    b.push_back({"the engine button is up after the intro", 20, [](World& w) { return shown(w, "/Canvas/EngineButton"); }});
    b.push_back({"the D-pad highlights it", 1, tap(s, SDL_CONTROLLER_BUTTON_DPAD_DOWN)});
    b.push_back({"A presses it: the engine runs, the driving panel shows", 2, [&s, coach, n = 0](World& w) mutable {
        s.pad.button(SDL_CONTROLLER_BUTTON_A, n++ < 4);
        VehicleController* car = coach(w);
        return n > 4 && car && car->engineRunning && shown(w, "/Canvas/Ui") && drivingControlsShown(w);
    }});
    b.push_back({"the right trigger drives it away", 4, [&s, coach, heading, start](World& w) {
        VehicleSettings::controlScheme = ControlScheme::Wheel;
        s.pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull);
        VehicleController* car = coach(w);
        *heading = yaw(w, "/Coach0");
        *start = car ? car->gameObject().position() : Vec3{};
        return car && car->throttleInput == 1 && car->speed > 10;
    }});
    b.push_back({"Wheel: the stick at 60% turns the wheel to 53%", 1, [&s, coach](World& w) {
        s.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.6 * kFull));
        VehicleController* car = coach(w);
        return car && std::fabs(car->steerInput - 0.45f / 0.85f) < 0.01f;
    }});
    b.push_back({"the coach turns right, as the stick is pushed", 3, [coach, heading, start](World& w) {
        VehicleController* car = coach(w);
        const float t = turned(*heading, yaw(w, "/Coach0"));
        // Right of its heading along +z is +x.
        const float right = car ? car->gameObject().position().x - start->x : 0;
        if (t > 30) std::printf("     heading turned %.1f degrees, %.1f m to the right, %.1f km/h\n", t, right, car ? car->speed : 0.0f);
        return t > 30 && right > 1;
    }});
    b.push_back({"Tilt: the stick to the left leans it left", 1, [&s, coach](World& w) {
        VehicleSettings::controlScheme = ControlScheme::Tilt;
        s.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -kFull);
        VehicleController* car = coach(w);
        return car && car->steerInput == -1;
    }});
    b.push_back({"Buttons: the stick at 30% presses no arrow", 1, [&s, coach, n = 0](World& w) mutable {
        VehicleSettings::controlScheme = ControlScheme::Buttons;
        s.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.3 * kFull));
        VehicleController* car = coach(w);
        return ++n > 3 && car && car->steerInput == 0;
    }});
    b.push_back({"Buttons: the stick pushed right presses the right arrow", 1, [&s, coach](World& w) {
        s.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, kFull);
        VehicleController* car = coach(w);
        return car && car->steerInput == 1;
    }});
    b.push_back({"the coach knocks the yard's edge: a heart goes, the pad buzzes", 40, [&s](World& w) {
        VehicleSettings::controlScheme = ControlScheme::Wheel;
        s.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(0.5 * kFull));
        if (s.pad.rumbles > 0 && !shown(w, "/Canvas/Hearts/Heart1")) {
            std::printf("     rumble %d time(s), low %u high %u\n", s.pad.rumbles, s.pad.low, s.pad.high);
            return s.pad.low > 0 && s.pad.high > 0;
        }
        return false;
    }});
    b.push_back({"let go, the pad's pedals and stick let go of the coach", 1, [&s, coach, n = 0](World& w) mutable {
        s.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        s.pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
        VehicleController* car = coach(w);
        return ++n > 3 && car && car->throttleInput == 0 && car->steerInput == 0;
    }});
    return b;
}

std::vector<Beat> menuBeats(PadScript& s) {
    std::vector<Beat> b;
    b.push_back({"the result screen shows Next, Restart and Home", 5,
                 [](World& w) { return shown(w, "/Canvas/LevelComplete/HomeButton") && w.time().unscaledTime > 1; }});
    // Right as far as it goes: the highlight ends on Home, the last of the row.
    for (int i = 0; i < 4; ++i)
        b.push_back({"D-pad right " + std::to_string(i + 1), 1, tap(s, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
    b.push_back({"nothing pressed yet: still the result screen", 0.5, [](World& w) {
        return w.scenes().activeName() == "GameOver" && shown(w, "/Canvas/LevelComplete");
    }});
    b.push_back({"A presses Home: the main menu loads", 2, [&s, n = 0](World& w) mutable {
        s.pad.button(SDL_CONTROLLER_BUTTON_A, n++ < 4);
        return w.scenes().activeName() == "MainMenu";
    }});
    b.push_back({"Next was not pressed: the level stays as it was", 0.1,
                 [](World&) { return PrefStore::GetInt("LevelIndex", -1) == 3; }});
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "drive") != 0 && std::strcmp(argv[1], "menu") != 0)) {
        std::fprintf(stderr, "usage: pad_check drive|menu DATA_DIR\n");
        return 2;
    }
    const bool drive = std::strcmp(argv[1], "drive") == 0;
    std::filesystem::path data = argv[2];
    std::filesystem::remove_all(data);
    WindowOptions o;
    o.contentDir = COACHWAY_CONTENT_DIR;
    o.storeFile = PrefStore::defaultFile(data.c_str());
    o.seconds = 120;  // frames at a fixed step, as fast as they come; the script ends it
    if (drive) {
        o.scene = "Parking";
    } else {
        // A won level for the result screen to show.
        PrefStore seed(o.storeFile);
        seed.setString("GameOver", "LevelComplete");
        seed.setInt("Earning", 350);
        seed.setInt("Time", 42);
        seed.setInt("LevelIndex", 3);
        seed.commit();
        o.scene = "GameOver";
    }
    // The virtual display's window may never get the focus; the pad counts without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto script = std::make_shared<PadScript>();
    script->setBeats(drive ? driveBeats(*script) : menuBeats(*script));
    o.session = script;
    const int code = runWindow(o);
    const bool passed = script->passed();
    std::printf("%s\n", passed ? "pad check passed" : "pad check FAILED");
    return code == 0 && passed ? 0 : 1;
}
