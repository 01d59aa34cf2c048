#pragma once
// The window's devices for driving: keyboard, mouse, the touch screen's fingers and the
// first SDL game controller, read each frame into DrivingControls and the world's input
// (the mouse and each finger are the screen's touches, see MouseTouch); the
// on-screen wheel, arrows, tilt gauge and pedals drawn over the UI; vibration
// requests sent to the gamepad's rumble; the right stick turns the chase view; F11
// toggles fullscreen; F12 asks for a screenshot.
#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/window/DrivingControls.h"
#include "app/window/FingerButtons.h"
#include "app/window/Layout.h"
#include "app/window/MouseTouch.h"

namespace cw {

class InputService;
class World;

// The speedometer: `kmh` and the gear (D, or R while `reverse`), at kSpeedometerRect in `box`.
void drawSpeedometer(const Letterbox& box, float kmh, bool reverse);
// The same for the player's vehicle of `world`, while it can be driven (a watched driver's run).
void drawSpeedometer(const Letterbox& box, World& world);

class WindowControls {
public:
    WindowControls();
    ~WindowControls();
    WindowControls(const WindowControls&) = delete;
    WindowControls& operator=(const WindowControls&) = delete;

    // Gamepads coming and going, the pad's back buttons, F11, the mouse going down and
    // up, fingers going down, moving and lifting.
    void handle(const SDL_Event& ev, InputService& input);
    // After the frame's events: the devices mapped onto the world's driving input.
    // `typing`: a text field has the keyboard.
    void frame(SDL_Window* window, World& world, InputService& input, float dt, bool typing);
    // The on-screen controls of the scheme in force, while someone can drive, in the
    // letterbox the last frame found.
    void draw() const;
    void rumble();
    // The UI presses of fingers past the first (FingerButtons), after the UI's own.
    void applyPresses();
    // F12 was pressed since the last call.
    bool takeScreenshotPress() { return std::exchange(screenshot_, false); }

private:
    // A finger on the touch screen, from its going down until the frame after it lifts.
    struct Finger {
        SDL_TouchID device = 0;
        SDL_FingerID id = 0;
        int slot = 0;        // its touch's fingerId: the lowest free when it went down
        float x = 0, y = 0;  // 0..1 across the window, as SDL gives it
        bool down = false;   // still on the screen
        bool pressed = false;  // went down since the last frame
        MouseTouch touch;
    };
    void open(int deviceIndex);
    void finger(const SDL_TouchFingerEvent& ev, Uint32 type);
    int freeSlot() const;

    SDL_GameController* pad_ = nullptr;
    DrivingControls controls_;
    MouseTouch touch_;  // the mouse's
    int mouseSlot_ = 0;
    std::vector<Finger> fingers_;
    // The finger SDL's pretend mouse follows: the first down while none was followed.
    bool mouseFollows_ = false;
    SDL_TouchID mouseDevice_ = 0;
    SDL_FingerID mouseFinger_ = 0;
    FingerButtons fingerButtons_;
    std::vector<std::function<void()>> presses_;
    Letterbox box_ = Letterbox::fit(Letterbox::kRefW, Letterbox::kRefH);
    bool shown_ = false;
    bool pressed_ = false;  // the mouse went down since the last frame
    bool mouseHeld_ = false;  // the mouse's own left button, not the pretend one SDL makes of a finger
    bool screenshot_ = false;
    bool recentre_ = false;  // the right stick was pressed in
    float speed_ = 0;        // km/h of the player's vehicle, this frame
    bool reverse_ = false;   // its reverse gear is selected
};

} // namespace cw
