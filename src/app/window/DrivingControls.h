#pragma once
// The window's driving controls: keyboard, mouse, fingers and gamepad mapped onto the
// player's throttle, brake and steer in each ControlScheme.
//   Wheel:   an on-screen steering wheel, dragged round with the mouse or turned by
//            the gamepad's left stick; the arrow keys turn it; it springs back.
//   Buttons: on-screen left/right arrows, clicked and held; the arrow keys and the
//            stick pushed past half way press them.
//   Tilt:    the left stick is the device's tilt; the arrow keys lean it over and
//            let it settle back.
// The keys steer the same way in every scheme: held, they turn the wheel (or lean the
// device) at a rate that falls with speed, about 2 s to full lock at a crawl; let go, it
// comes back to the centre in under a second. The mouse, stick and arrows keep their own.
// In every scheme the on-screen pedals are clicked and held, W/Up and S/Down press
// them, and the gamepad's right and left triggers (or shoulders) are the pedals.
// Each finger on a touch screen works the on-screen controls as the mouse does, all at
// once: one holds GAS while another holds an arrow or turns the wheel.
//
// No device here: the window reads the devices into a DeviceState each frame, so
// the mapping is checked headless.
#include <vector>

#include "platform/Vehicle.h"

namespace cw {

class World;

// On-screen control areas, on the 1280 x 720 reference screen.
struct ControlRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A finger on the reference screen: `down` while it is on the screen, `pressed` when it
// went down this frame (a tap quicker than a frame is pressed but no longer down).
struct DeviceFinger {
    int id = 0;
    float x = 0, y = 0;
    bool down = false, pressed = false;
};

struct DeviceState {
    bool keyUp = false, keyDown = false, keyLeft = false, keyRight = false;
    // The mouse on the reference screen; `pointerPressed` when it went down this frame.
    float pointerX = 0, pointerY = 0;
    bool pointerDown = false, pointerPressed = false;
    // Fingers on a touch screen, each with its own id (the pretend mouse SDL makes of
    // one is not the mouse above).
    std::vector<DeviceFinger> fingers;
    // Gamepad: left stick across -1..1, pedals 0..1.
    float stickX = 0, padThrottle = 0, padBrake = 0;
};

// Where the on-screen controls are, on the reference screen. A scene with its own
// pedals, arrows or wheel picture has them there instead (sceneControlLayout), so there is
// one set to press.
struct ControlLayout {
    ControlRect gas{1160, 600, 100, 100};
    ControlRect brake{1040, 600, 110, 100};
    ControlRect left{30, 600, 110, 100};
    ControlRect right{160, 600, 110, 100};
    float wheelX = 170, wheelY = 580, wheelRadius = 110;
    ControlRect tilt{30, 640, 240, 24};  // the tilt gauge, its label just above it
    // The scene shows this control itself: the window draws no box of its own there.
    bool sceneGas = false, sceneBrake = false, sceneLeft = false, sceneRight = false, sceneWheel = false;
};

class DrivingControls {
public:
    enum class Held { None, Gas, Brake, Left, Right, Wheel };

    static constexpr float kWheelLock = 270;  // degrees of wheel turn at full lock
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kKeyFullLock = 2.0f;    // s for a held key to reach full lock at a crawl
    static constexpr float kKeyHalfRate = 30;      // km/h at which a held key turns half as fast
    static constexpr float kKeyReturn = 0.8f;      // s from full lock back to the centre once let go
    // Steer per second while a key is held, at `kmh`.
    static float keySteerRate(float kmh);
    // The default layout's places.
    static constexpr ControlRect kGas = ControlLayout{}.gas;
    static constexpr ControlRect kBrake = ControlLayout{}.brake;
    static constexpr ControlRect kLeft = ControlLayout{}.left;
    static constexpr ControlRect kRight = ControlLayout{}.right;
    static constexpr float kWheelX = ControlLayout{}.wheelX, kWheelY = ControlLayout{}.wheelY,
                           kWheelRadius = ControlLayout{}.wheelRadius;

    // One frame. `onScreen`: the on-screen controls are shown (someone can drive),
    // so the mouse may take hold of them; otherwise only keys and gamepad count.
    // `speedKmh`: the player's vehicle's speed, which the keys' steering rate falls with.
    void update(ControlScheme scheme, const DeviceState& d, float dt, bool onScreen, float speedKmh = 0);
    void setLayout(const ControlLayout& layout) { layout_ = layout; }
    const ControlLayout& layout() const { return layout_; }

    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }
    float wheelAngle() const { return wheel_; }  // degrees, clockwise positive
    float tilt() const { return tilt_; }
    // What the mouse holds.
    Held held() const { return heldBy(kMouse); }
    // What the finger `id` holds.
    Held heldBy(int id) const;
    // Some pointer, the mouse or a finger, holds `what`.
    bool holding(Held what) const;

private:
    static constexpr int kMouse = -1;  // the mouse's grip among the fingers' ids
    struct Grip {
        int id = 0;
        Held what = Held::None;
    };
    Held grab(ControlScheme scheme, float x, float y) const;
    // Lets go of what pointers no longer down hold, then takes hold for those pressed.
    void takeHold(ControlScheme scheme, const std::vector<DeviceFinger>& pointers, bool onScreen);
    void turnWheel(const DeviceState& d, float stick, float dt);
    void lean(const DeviceState& d, float stick, float dt);
    // Moves `keySteer_` for one frame of the arrow keys.
    void steerByKeys(const DeviceState& d, float dt);

    float throttle_ = 0, brake_ = 0, steer_ = 0;
    float wheel_ = 0, tilt_ = 0;
    float keySteer_ = 0, speed_ = 0;
    bool byKeys_ = false;  // the keys moved the wheel or tilt last, so they bring it back
    ControlScheme scheme_ = ControlScheme::Buttons;
    float grabAngle_ = 0;  // the wheel's pointer's angle about its centre when last seen
    float wheelPointerX_ = 0, wheelPointerY_ = 0;  // where the pointer holding the wheel is
    std::vector<Grip> grips_;
    ControlLayout layout_;
};

// The window's speedometer and gear indicator, on the reference screen: left of the road,
// clear of every driving scene's own widgets. Shown while the driving controls are.
inline constexpr ControlRect kSpeedometerRect{20, 250, 130, 64};

// The layout for this frame: the defaults, with each control the scene shows of its own
// (an active object with a rectangle named "AccelerateButton" or "Gas", "BrakeButton"
// or "Brake", "SteerLeftButton", "SteerRightButton", "SteeringWheel" or "Steering")
// moved onto it; a wheel takes the circle inside its rectangle. The window's own controls
// that the scene does not show are moved up, clear of every other widget a press can
// reach, so no two controls lie on each other.
ControlLayout sceneControlLayout(World& world);
// One of the names above: the scene's own pedal, arrow or wheel.
bool sceneControlName(const std::string& name);

// The vehicle the player drives, by the vehicle package's rule (the first live chase
// camera's target, else a live controller under an object tagged "PlayerCar").
VehicleController* playerVehicle(World& world);

// The chase camera that follows the player (the first live one), or none.
ChaseCamera* playerChaseCamera(World& world);

// True while the on-screen driving controls are shown: a player's vehicle that can be
// controlled and whose engine runs (before that the pedals would move nothing), in a
// world that is not paused.
bool drivingControlsShown(World& world);

} // namespace cw
