#pragma once
// The window's devices for driving: keyboard, mouse and the first SDL game
// controller, read each frame into DrivingControls and the world's input (the
// mouse is also the screen's finger, see MouseTouch); the
// on-screen wheel, arrows, tilt gauge and pedals drawn over the UI; vibration
// requests sent to the gamepad's rumble; the right stick turns the chase view; F11
// toggles fullscreen.
#include <SDL.h>

#include "app/window/DrivingControls.h"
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

    // Gamepads coming and going, the pad's back buttons, F11, the mouse going down.
    void handle(const SDL_Event& ev, InputService& input);
    // After the frame's events: the devices mapped onto the world's driving input.
    // `typing`: a text field has the keyboard.
    void frame(SDL_Window* window, World& world, InputService& input, float dt, bool typing);
    // The on-screen controls of the scheme in force, while someone can drive, in the
    // letterbox the last frame found.
    void draw() const;
    void rumble();

private:
    void open(int deviceIndex);

    SDL_GameController* pad_ = nullptr;
    DrivingControls controls_;
    MouseTouch touch_;
    Letterbox box_ = Letterbox::fit(Letterbox::kRefW, Letterbox::kRefH);
    bool shown_ = false;
    bool pressed_ = false;  // the mouse went down since the last frame
    bool recentre_ = false;  // the right stick was pressed in
    float speed_ = 0;        // km/h of the player's vehicle, this frame
    bool reverse_ = false;   // its reverse gear is selected
};

} // namespace cw
