// A gamepad through SDL's game controller layer, without hardware: a virtual pad is
// plugged in while the game runs, steers and drives, presses back, takes the rumble
// the game asks for, and is unplugged. Fingers on a touch screen, as SDL's events:
// several at once on the on-screen controls, and each a touch of the scene's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "app/window/WindowControls.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/TestWorld.h"
#include "platform/GameObject.h"
#include "app/window/DrivingControls.h"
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

// The coach can be driven, so the on-screen controls are shown and live.
class WindowControlsTouch : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("touch", 0, 0, 1280, 720, 0);
        ASSERT_TRUE(window_) << SDL_GetError();
        scheme_ = VehicleSettings::controlScheme;
        t_.world.find("Bus")->getComponent<VehicleController>()->startEngine();
        layout_ = sceneControlLayout(t_.world);
    }
    void TearDown() override {
        VehicleSettings::controlScheme = scheme_;
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    // A finger's event at (x, y) on the 1280 x 720 window, which SDL gives as 0..1.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 1280;
        e.tfinger.y = y / 720;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(window_);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The pretend mouse SDL makes of the first finger.
    void pretendMouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
        e.button.windowID = SDL_GetWindowID(window_);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void frame(WindowControls& c) {
        InputService& in = t_.rec.input;
        in.touches.clear();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) c.handle(ev, in);
        c.frame(window_, t_.world, in, 0.02f, false);
    }
    // The frame's touches as "id:phase" in order.
    std::vector<std::string> touches() const {
        std::vector<std::string> out;
        for (const Touch& t : t_.rec.input.touches) {
            static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
            out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)]);
        }
        return out;
    }
    using Names = std::vector<std::string>;

    cwtest::TestWorld t_{[](World& w) {
        GameObject& bus = w.create("Bus");
        bus.setTag("PlayerCar");
        bus.addComponent<VehicleController>();
    }};
    SDL_Window* window_ = nullptr;
    ControlScheme scheme_{};
    ControlLayout layout_;
};

TEST_F(WindowControlsTouch, TwoFingersHoldGasAndAnArrowAndEachLiftReleasesOnlyItsOwn) {
    VehicleSettings::controlScheme = ControlScheme::Buttons;
    WindowControls controls;
    const float gx = layout_.gas.x + 50, gy = layout_.gas.y + 50;
    const float lx = layout_.left.x + 50, ly = layout_.left.y + 50;
    finger(SDL_FINGERDOWN, 11, gx, gy);
    pretendMouse(SDL_MOUSEBUTTONDOWN, gx, gy);
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.throttle, 1);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, 0);
    EXPECT_EQ(touches(), Names{"0:began"});  // one finger: the pretend mouse is no second touch
    ASSERT_EQ(t_.rec.input.touchCount(), 1);
    EXPECT_NEAR(t_.rec.input.touch(0).position.x, gx, 0.01);
    EXPECT_NEAR(t_.rec.input.touch(0).position.y, gy, 0.01);

    // The pretend finger SDL can make of the mouse is no finger of the screen's.
    finger(SDL_FINGERDOWN, 99, 640, 300, SDL_MOUSE_TOUCHID);
    frame(controls);
    EXPECT_EQ(touches(), Names{"0:stationary"});

    finger(SDL_FINGERDOWN, 12, lx, ly);
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.throttle, 1);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, -1);
    EXPECT_EQ(touches(), (Names{"0:stationary", "1:began"}));

    // The gas finger slides a little and lifts; the arrow's finger stays.
    finger(SDL_FINGERMOTION, 11, gx - 10, gy);
    frame(controls);
    EXPECT_EQ(touches(), (Names{"0:moved", "1:stationary"}));
    EXPECT_NEAR(t_.rec.input.touch(0).deltaPosition.x, -10, 0.01);
    finger(SDL_FINGERUP, 11, gx - 10, gy);
    pretendMouse(SDL_MOUSEBUTTONUP, gx - 10, gy);
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.throttle, 0);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, -1);
    EXPECT_EQ(touches(), (Names{"0:ended", "1:stationary"}));
    frame(controls);
    EXPECT_EQ(touches(), Names{"1:stationary"});

    // A new finger takes the lowest free id; the last one lifting lets go of the arrow.
    finger(SDL_FINGERDOWN, 13, 640, 300);
    frame(controls);
    EXPECT_EQ(touches(), (Names{"0:began", "1:stationary"}));
    finger(SDL_FINGERUP, 12, lx, ly);
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, 0);
    EXPECT_EQ(touches(), (Names{"0:stationary", "1:ended"}));
}

TEST_F(WindowControlsTouch, ATapQuickerThanAFrameTouchesAndPressesForOneFrame) {
    VehicleSettings::controlScheme = ControlScheme::Wheel;
    WindowControls controls;
    const float bx = layout_.brake.x + 50, by = layout_.brake.y + 50;
    finger(SDL_FINGERDOWN, 5, bx, by);
    finger(SDL_FINGERUP, 5, bx, by);
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.brake, 1);
    EXPECT_EQ(touches(), Names{"0:began"});
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.brake, 0);
    EXPECT_EQ(touches(), Names{"0:ended"});
    frame(controls);
    EXPECT_TRUE(touches().empty());
    // Moved or lifted without going down first (it went down before the window had it):
    // no touch, no control.
    finger(SDL_FINGERMOTION, 6, bx, by);
    finger(SDL_FINGERUP, 6, bx, by);
    frame(controls);
    EXPECT_TRUE(touches().empty());
    EXPECT_FLOAT_EQ(t_.rec.input.brake, 0);
}

TEST_F(WindowControlsTouch, AFingerDragsTheWheelRoundWhileAnotherHoldsTheGas) {
    VehicleSettings::controlScheme = ControlScheme::Wheel;
    WindowControls controls;
    const float r = layout_.wheelRadius * 0.8f;
    auto rim = [&](int step) {
        const float a = -std::numbers::pi_v<float> / 2 + static_cast<float>(step) * std::numbers::pi_v<float> / 18;
        return std::pair{layout_.wheelX + r * std::cos(a), layout_.wheelY + r * std::sin(a)};
    };
    finger(SDL_FINGERDOWN, 1, layout_.gas.x + 50, layout_.gas.y + 50);
    auto [x0, y0] = rim(0);
    finger(SDL_FINGERDOWN, 2, x0, y0);
    frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, 0);
    for (int i = 1; i <= 9; ++i) {  // a quarter turn clockwise
        auto [x, y] = rim(i);
        finger(SDL_FINGERMOTION, 2, x, y);
        frame(controls);
    }
    EXPECT_NEAR(t_.rec.input.steer, 90 / DrivingControls::kWheelLock, 2e-3);
    EXPECT_FLOAT_EQ(t_.rec.input.throttle, 1);
    // The wheel's finger lifts: the wheel springs back, the gas stays held.
    auto [x9, y9] = rim(9);
    finger(SDL_FINGERUP, 2, x9, y9);
    for (int i = 0; i < 50; ++i) frame(controls);
    EXPECT_FLOAT_EQ(t_.rec.input.steer, 0);
    EXPECT_FLOAT_EQ(t_.rec.input.throttle, 1);
}

} // namespace
