// A gamepad through SDL's game controller layer, without hardware: a virtual pad is
// plugged in while the game runs, steers and drives, presses back, takes the rumble
// the game asks for, and is unplugged.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/window/WindowControls.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/TestWorld.h"
#include "window/VirtualPad.h"

namespace {

using namespace cw;

struct Rumble {
    Uint16 low = 0, high = 0;
    int calls = 0;
};

int SDLCALL onRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* r = static_cast<Rumble*>(userdata);
    r->low = low;
    r->high = high;
    ++r->calls;
    return 0;
}

class WindowControlsPad : public ::testing::Test {
protected:
    static constexpr Sint16 kReleased = -32768;
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the dummy window never has focus
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("pad", 0, 0, 1280, 720, 0);
        ASSERT_TRUE(window_) << SDL_GetError();
        scheme_ = VehicleSettings::controlScheme;
    }
    void TearDown() override {
        VehicleSettings::controlScheme = scheme_;
        if (stick_) SDL_JoystickClose(stick_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    // Plugs in a pad with every standard button and axis.
    int plugIn() {
        SDL_VirtualJoystickDesc d = cwtest::gamepadDesc("test pad", &rumble_, onRumble);
        int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index);
        // The pad's triggers rest at the bottom of the raw axis.
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kReleased);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
        return index;
    }
    // The frame's events go to the controls, then the devices are read.
    void frame(WindowControls& c, float dt = 0.02f) {
        SDL_GameControllerUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) c.handle(ev, t_.rec.input);
        c.frame(window_, t_.world, t_.rec.input, dt, false);
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(stick_, a, v); }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0); }

    cwtest::TestWorld t_{[](World&) {}};
    SDL_Window* window_ = nullptr;
    SDL_Joystick* stick_ = nullptr;
    Rumble rumble_;
    ControlScheme scheme_{};
};

TEST_F(WindowControlsPad, APadPluggedInWhileRunningSteersDrivesAndTakesTheRumble) {
    WindowControls controls;
    controls.rumble();  // no pad yet: nothing to shake, nothing breaks
    plugIn();
    VehicleSettings::controlScheme = ControlScheme::Wheel;
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frame(controls);
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, -1);
    EXPECT_FLOAT_EQ(t_.rec.input.throttle, 1);
    EXPECT_FLOAT_EQ(t_.rec.input.brake, 0);

    // Tilt: the stick is the lean; the left shoulder is the brake.
    VehicleSettings::controlScheme = ControlScheme::Tilt;
    axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    frame(controls);
    EXPECT_NEAR(t_.rec.input.steer, (0.5f - DrivingControls::kStickDeadZone) / (1 - DrivingControls::kStickDeadZone), 1e-3);
    EXPECT_FLOAT_EQ(t_.rec.input.throttle, 0);
    EXPECT_FLOAT_EQ(t_.rec.input.brake, 1);

    controls.rumble();
    EXPECT_EQ(rumble_.calls, 1);
    EXPECT_GT(rumble_.low, 0);
    EXPECT_GT(rumble_.high, 0);

    // B is the back key for one frame.
    t_.rec.input.backKey = false;
    button(SDL_CONTROLLER_BUTTON_B, true);
    frame(controls);
    EXPECT_TRUE(t_.rec.input.backKey);
}

TEST_F(WindowControlsPad, UnpluggedThePadLetsGoOfEverything) {
    int index = plugIn();
    WindowControls controls;  // finds the pad already there
    VehicleSettings::controlScheme = ControlScheme::Buttons;
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, 1);
    EXPECT_FLOAT_EQ(t_.rec.input.brake, 1);
    EXPECT_FLOAT_EQ(t_.rec.input.throttle, 0);

    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, 0);
    EXPECT_FLOAT_EQ(t_.rec.input.brake, 0);
    controls.rumble();
    EXPECT_EQ(rumble_.calls, 0);
}

TEST_F(WindowControlsPad, TheRightStickLooksRoundTheCoachAndPressedInLooksAheadAgain) {
    cwtest::TestWorld level([](World& w) { w.create("Camera").addComponent<ChaseCamera>(); });
    ChaseCamera* cam = level.world.find("Camera")->getComponent<ChaseCamera>().get();
    plugIn();
    WindowControls controls;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            SDL_GameControllerUpdate();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) controls.handle(ev, level.rec.input);
            controls.frame(window_, level.world, level.rec.input, 0.02f, false);
        }
    };
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 2000);  // resting a thumb on it turns nothing
    frames(10);
    EXPECT_FLOAT_EQ(cam->orbitAngles().y, 0);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    frames(25);  // half a second
    EXPECT_NEAR(cam->orbitAngles().y, 60, 3);
    EXPECT_FLOAT_EQ(level.rec.input.steer, 0);  // looking is not steering
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    level.world.time().timeScale = 0;  // paused: the view stays
    axis(SDL_CONTROLLER_AXIS_RIGHTX, -32767);
    frames(10);
    EXPECT_NEAR(cam->orbitAngles().y, 60, 3);
    level.world.time().timeScale = 1;
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    button(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true);
    frames(1);
    EXPECT_FLOAT_EQ(cam->orbitAngles().y, 0);
    EXPECT_EQ(cam->orbitResets(), 1);
}

} // namespace
