/*
 * Turns SDL events and polled device state into driving input, then paints the on-screen controls
 * that match. Events go through handle() first, which keeps the edges that polling would miss: a
 * mouse press, a finger going down, a stick click. Once those are in, frame() polls keyboard,
 * mouse and pad, merges the kept edges into a DeviceState and the world's touch list, runs
 * DrivingControls and clears the edges for the next frame. draw() paints from what the last
 * frame() stored, and applyPresses() runs the callbacks that frame() gathered.
 */
#include "app/window/WindowControls.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

#include "platform/Services.h"
#include "platform/World.h"
#include "app/window/UiStack.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebPage.h"
#endif

namespace cw {

namespace {

constexpr float kAxis = 32767.0f;
// Out of 0xFFFF, so three quarters of full strength, for both motors.
constexpr Uint16 kRumbleStrength = 0xC000;
constexpr Uint32 kRumbleMs = 300;  // about what a phone's buzz lasts
constexpr float kLookRate = 120;   // degrees a second the right stick turns the chase view
// The look speed isn't rescaled beyond this zone: at 0.21 the view already turns at about 25
// degrees a second rather than easing in from zero.
constexpr float kLookDeadZone = 0.2f;

// Without a pad each axis reads as centred, so callers need no check of their own. SDL's range is
// -32768 to 32767, and the clamp keeps the lowest value from ending just below -1.
float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    return pad ? std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / kAxis, -1.0f, 1.0f) : 0.0f;
}

bool button(SDL_GameController* pad, SDL_GameControllerButton b) {
    return pad && SDL_GameControllerGetButton(pad, b) != 0;
}

ImU32 shade(bool lit, ImU32 off, ImU32 on) { return lit ? on : off; }

} // namespace

// Looks through the devices already plugged in and stops at the first that opens; later ones
// arrive through handle().
WindowControls::WindowControls() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) open(i);
}

WindowControls::~WindowControls() {
    if (pad_) SDL_GameControllerClose(pad_);
}

// Takes a device index, not an instance id. One pad is used at a time: while pad_ is set, further
// devices are passed over, and a failed open leaves it null so that another device can still be
// tried.
void WindowControls::open(int deviceIndex) {
#ifdef __EMSCRIPTEN__
    web::useStandardPadLayout(deviceIndex);
#endif
    if (pad_ || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
}

void WindowControls::handle(const SDL_Event& ev, InputService& input) {
    switch (ev.type) {
    // `which` is a device index in this event but an instance id in the removal event, which is
    // why removal compares it with the open pad's joystick id.
    case SDL_CONTROLLERDEVICEADDED: open(ev.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == ev.cdevice.which) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
            // Device indices shift when a pad goes, so the search for a replacement starts again
            // from 0.
            for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) open(i);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        // Only noted here, since the camera is reached through the world, which frame() has and
        // this method doesn't.
        if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSTICK) recentre_ = true;
        // The pad's back, start and B buttons are the device's back key.
        if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK || ev.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
            ev.cbutton.button == SDL_CONTROLLER_BUTTON_B)
            input.backKey = true;
        break;
    case SDL_KEYDOWN:
        // Key repeats are ignored, or holding F11 down would keep flipping the window back and
        // forth.
        if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat)
            if (SDL_Window* w = SDL_GetWindowFromID(ev.key.windowID)) {
                const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
#ifndef __EMSCRIPTEN__
        // Not in a page: its files are out of the player's reach (and would fill the browser's storage).
        if (ev.key.keysym.sym == SDLK_F12 && !ev.key.repeat) screenshot_ = true;
#endif
        break;
    // The pretend mouse SDL makes of the first finger clicks the UI; here that finger is
    // already counted as itself.
    case SDL_MOUSEBUTTONDOWN:
        // Two flags, because a press and release between two frames leaves mouseHeld_ false;
        // pressed_ still tells frame() about the click.
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) pressed_ = mouseHeld_ = true;
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) mouseHeld_ = false;
        break;
    // Fingers SDL makes of the mouse (where it is asked to) are the mouse, already counted.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (ev.tfinger.touchId != SDL_MOUSE_TOUCHID) finger(ev.tfinger, ev.type);
        break;
    default: break;
    }
}

// The lowest number used by neither the mouse's touch nor a finger in the list. With the mouse on
// 0 and a finger on 1 the next gets 2; once the mouse's touch ends, 0 is given out again. A lifted
// finger keeps its number until frame() removes it.
int WindowControls::freeSlot() const {
    for (int slot = 0;; ++slot) {
        bool taken = touch_.held() && mouseSlot_ == slot;
        for (const Finger& f : fingers_) taken = taken || f.slot == slot;
        if (!taken) return slot;
    }
}

// Updates the finger's entry, creating it on the way down. Lifting doesn't remove it: frame()
// still has to report the end of its touch.
void WindowControls::finger(const SDL_TouchFingerEvent& ev, Uint32 type) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.device == ev.touchId && f.id == ev.fingerId; });
    if (it == fingers_.end()) {
        if (type != SDL_FINGERDOWN) return;  // moved or lifted, but never seen going down
        Finger f;
        f.device = ev.touchId;
        f.id = ev.fingerId;
        // Must be asked before the entry joins fingers_: its default slot 0 would otherwise count
        // as taken by itself.
        f.slot = freeSlot();
        fingers_.push_back(f);
        it = std::prev(fingers_.end());
    }
    // Stays set if the finger lifts before the next frame, so a quick tap isn't lost.
    if (type == SDL_FINGERDOWN && !it->down) it->pressed = true;
    if (type != SDL_FINGERMOTION) it->down = type == SDL_FINGERDOWN;
    // When the followed finger lifts, another already on the screen doesn't take its place;
    // following resumes with the next finger to go down.
    const bool followed = mouseFollows_ && mouseDevice_ == ev.touchId && mouseFinger_ == ev.fingerId;
    if (type == SDL_FINGERDOWN && !mouseFollows_) {
        mouseFollows_ = true;
        mouseDevice_ = ev.touchId;
        mouseFinger_ = ev.fingerId;
    } else if (type == SDL_FINGERUP && followed) {
        mouseFollows_ = false;
    }
    it->x = std::clamp(ev.x, 0.0f, 1.0f);
    it->y = std::clamp(ev.y, 0.0f, 1.0f);
}

void WindowControls::frame(SDL_Window* window, World& world, InputService& input, float dt, bool typing) {
    DeviceState d;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Typing silences only these driving keys; mouse, fingers and pad keep working.
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return !typing && (keys[a] || keys[b]); };
    d.keyUp = held(SDL_SCANCODE_W, SDL_SCANCODE_UP);
    d.keyDown = held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
    d.keyLeft = held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
    d.keyRight = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT);

    // The mouse and ImGui both work in window units (not the drawable's pixels, which a
    // high-DPI display has more of); the game's screen sits in its letterbox.
    int mx = 0, my = 0, w = 0, h = 0, dw = 0, dh = 0;
    Uint32 mouse = SDL_GetMouseState(&mx, &my);
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const WindowScreen screen = WindowScreen::of(w, h, dw, dh);
    box_ = screen.units;
    d.pointerX = screen.mouseRefX(static_cast<float>(mx));
    d.pointerY = screen.mouseRefY(static_cast<float>(my));
    // SDL's mouse state holds the pretend mouse's button too: only the mouse's own counts.
    if ((mouse & SDL_BUTTON(SDL_BUTTON_LEFT)) == 0) mouseHeld_ = false;
    d.pointerDown = mouseHeld_;
    d.pointerPressed = pressed_;
    pressed_ = false;
    // A click or tap quicker than a frame still touches for a frame.
    const bool mouseOn = d.pointerDown || d.pointerPressed;
    // Chosen only when a touch begins, so its fingerId stays the same for as long as it is held.
    if (mouseOn && !touch_.held()) mouseSlot_ = freeSlot();
    if (auto t = touch_.frame(mouseOn, d.pointerX, d.pointerY)) {
        t->fingerId = mouseSlot_;
        input.touches.push_back(*t);
    }
    std::vector<FingerButtons::Finger> onButtons;
    int mouseFingerSlot = -1;
    for (Finger& f : fingers_) {
        // SDL gives fractions of the window: 0.5 across a window 1280 wide is 640, which then
        // takes the same conversion as the mouse.
        const float x = screen.mouseRefX(f.x * static_cast<float>(w)), y = screen.mouseRefY(f.y * static_cast<float>(h));
        d.fingers.push_back({f.slot, x, y, f.down, f.pressed});
        onButtons.push_back({f.slot, x, y, f.down, f.pressed});
        if (mouseFollows_ && f.device == mouseDevice_ && f.id == mouseFinger_) mouseFingerSlot = f.slot;
        if (auto t = f.touch.frame(f.down || f.pressed, x, y)) {
            t->fingerId = f.slot;
            input.touches.push_back(*t);
        }
        f.pressed = false;
    }
    // The slot is -1 when no finger in the list is the one the pretend mouse follows.
    fingerButtons_.frame(world, onButtons, mouseFingerSlot, presses_);
    // A lifted finger stays until its touch is no longer held, which keeps its slot from passing
    // to a new finger too early.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down && !f.touch.held(); });
    // The mouse's touch was added first whatever its slot, so the list needs putting in fingerId
    // order.
    std::sort(input.touches.begin(), input.touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });

    d.stickX = axis(pad_, SDL_CONTROLLER_AXIS_LEFTX);
    // A shoulder button counts as a fully pulled trigger, and the stronger of the two wins: a
    // trigger at 0.4 with the shoulder held gives 1.
    d.padThrottle = std::max(axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                             button(pad_, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ? 1.0f : 0.0f);
    d.padBrake = std::max(axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                          button(pad_, SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ? 1.0f : 0.0f);

    // The right stick looks round the coach; pressed in, the view goes back behind it.
    const float look = axis(pad_, SDL_CONTROLLER_AXIS_RIGHTX);
    // Half a stick for a sixtieth of a second turns the view by 0.5 * 120 / 60 = 1 degree. Nothing
    // turns while game time stands still.
    if (std::fabs(look) > kLookDeadZone || recentre_)
        if (ChaseCamera* cam = playerChaseCamera(world); cam && cam->useOrbitInTPSCameraMode && world.time().timeScale > 0) {
            if (recentre_) cam->resetOrbit();
            else cam->orbit(look * kLookRate * dt, 0);
        }
    // Dropped even when no camera could use it, so an old press can't reset the view later.
    recentre_ = false;

    shown_ = onScreenControlsShown(world);
    if (shown_) controls_.setLayout(sceneControlLayout(world));
    const VehicleController* car = playerVehicle(world);
    speed_ = car ? car->speed : 0.0f;
    reverse_ = car && car->direction < 0;
    // Runs while the controls are hidden too, with shown_ passed along; the layout is then the
    // last one set.
    controls_.update(VehicleSettings::controlScheme, d, dt, shown_, speed_);
    input.throttle = controls_.throttle();
    input.brake = controls_.brake();
    input.steer = controls_.steer();
}

// The list is moved out before it runs, so a callback that leads to new presses can't disturb the
// loop; those wait for the next call.
void WindowControls::applyPresses() {
    auto list = std::move(presses_);
    presses_.clear();
    for (auto& fn : list) fn();
}

void WindowControls::rumble() {
    if (pad_) SDL_GameControllerRumble(pad_, kRumbleStrength, kRumbleStrength, kRumbleMs);
}

void drawSpeedometer(const Letterbox& box, World& world) {
    if (!drivingControlsShown(world)) return;
    const VehicleController* car = playerVehicle(world);
    drawSpeedometer(box, car->speed, car->direction < 0);
}

void drawSpeedometer(const Letterbox& box, float kmh, bool reverse) {
    const float k = box.scale;
    const ControlRect& r = kSpeedometerRect;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    auto at = [&](float x, float y) { return ImVec2(box.toWindowX(x), box.toWindowY(y)); };
    dl->AddRectFilled(at(r.x, r.y), at(r.x + r.w, r.y + r.h), IM_COL32(20, 22, 28, 215), 10 * k);
    char number[16];
    // Rounded to the nearest whole number, so 49.6 shows as 50.
    std::snprintf(number, sizeof number, "%d", static_cast<int>(std::lround(kmh)));
    const float big = 34 * k, small = 15 * k;
    ImVec2 ns = font->CalcTextSizeA(big, FLT_MAX, 0, number);
    // Number and unit both end at this edge, so extra digits grow to the left, away from the gear
    // square.
    const float right = box.toWindowX(r.x + 78);
    dl->AddText(font, big, ImVec2(right - ns.x, box.toWindowY(r.y + 4)), IM_COL32_WHITE, number);
    ImVec2 us = font->CalcTextSizeA(small, FLT_MAX, 0, "km/h");
    dl->AddText(font, small, ImVec2(right - us.x, box.toWindowY(r.y + 42)), IM_COL32(220, 224, 230, 255), "km/h");
    // The gear: D, or R on a lit square while reverse is selected.
    ImVec2 ga = at(r.x + 88, r.y + 12), gb = at(r.x + 122, r.y + 52);
    dl->AddRectFilled(ga, gb, reverse ? IM_COL32(198, 40, 40, 255) : IM_COL32(46, 125, 50, 255), 6 * k);
    const char* gear = reverse ? "R" : "D";
    ImVec2 gs = font->CalcTextSizeA(28 * k, FLT_MAX, 0, gear);
    dl->AddText(font, 28 * k, ImVec2((ga.x + gb.x - gs.x) / 2, (ga.y + gb.y - gs.y) / 2), IM_COL32_WHITE, gear);
}

void WindowControls::draw() const {
    if (!shown_) return;
    drawSpeedometer(box_, speed_, reverse_);
    const float k = box_.scale;
    auto at = [&](float x, float y) { return ImVec2(box_.toWindowX(x), box_.toWindowY(y)); };
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ControlLayout& l = controls_.layout();
    auto box = [&](const ControlRect& r, const char* label, bool lit, ImU32 colour, bool scenes) {
        if (scenes) return;  // the scene's own control is there, drawn and lit by the scene
        ImVec2 a = at(r.x, r.y), b = at(r.x + r.w, r.y + r.h);
        // The mask cuts the opacity byte and leaves the colour alone: 220 (0xDC) becomes 144
        // (0x90) for an unlit button.
        dl->AddRectFilled(a, b, shade(lit, colour & 0x90FFFFFF, colour), 10 * k);
        dl->AddRect(a, b, IM_COL32(255, 255, 255, lit ? 230 : 120), 10 * k, 0, 2 * k);
        ImVec2 ts = ImGui::CalcTextSize(label);
        dl->AddText(ImVec2((a.x + b.x - ts.x) / 2, (a.y + b.y - ts.y) / 2), IM_COL32_WHITE, label);
    };
    box(l.gas, "GAS", controls_.throttle() > 0, IM_COL32(46, 125, 50, 220), l.sceneGas);
    box(l.brake, "BRAKE", controls_.brake() > 0, IM_COL32(183, 28, 28, 220), l.sceneBrake);

    switch (VehicleSettings::controlScheme) {
    case ControlScheme::Buttons:
        box(l.left, "<", controls_.steer() < 0, IM_COL32(38, 50, 56, 220), l.sceneLeft);
        box(l.right, ">", controls_.steer() > 0, IM_COL32(38, 50, 56, 220), l.sceneRight);
        break;
    case ControlScheme::Wheel: {
        ImVec2 c = at(l.wheelX, l.wheelY);
        float r = l.wheelRadius * k;
        bool grabbed = controls_.holding(DrivingControls::Held::Wheel);
        dl->AddCircle(c, r, IM_COL32(20, 20, 24, 230), 48, 14 * k);
        dl->AddCircle(c, r, shade(grabbed, IM_COL32(200, 200, 210, 160), IM_COL32(255, 255, 255, 230)), 48,
                      2 * k);
        // Three spokes and a mark at the top, turned with the wheel.
        float turn = controls_.wheelAngle() * std::numbers::pi_v<float> / 180;
        // The spokes stand 0, 120 and 240 degrees apart, in radians. Screen y grows downwards, so
        // the added quarter turn points the first one straight down and positive angles turn
        // clockwise.
        for (float spoke : {0.0f, 2.0944f, 4.1888f}) {
            float a = turn + spoke + std::numbers::pi_v<float> / 2;
            dl->AddLine(c, ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r), IM_COL32(30, 30, 34, 230),
                        8 * k);
        }
        // A quarter turn back from zero is the top of the rim; with the wheel at 90 degrees the
        // mark sits at the right.
        float top = turn - std::numbers::pi_v<float> / 2;
        dl->AddCircleFilled(ImVec2(c.x + std::cos(top) * r, c.y + std::sin(top) * r), 9 * k,
                            IM_COL32(255, 193, 7, 255));
        dl->AddCircleFilled(c, 0.25f * r, IM_COL32(55, 55, 60, 240));
        break;
    }
    case ControlScheme::Tilt: {
        // The tilt gauge: how far the device leans, left to right.
        const ControlRect& g = l.tilt;
        ImVec2 a = at(g.x, g.y), b = at(g.x + g.w, g.y + g.h);
        dl->AddRectFilled(a, b, IM_COL32(20, 20, 24, 180), 12 * k);
        // A tilt of 0 puts the dot in the middle, -1 at the left edge and 1 at the right.
        float mid = (a.x + b.x) / 2, lean = mid + controls_.tilt() * (b.x - a.x) / 2;
        dl->AddLine(ImVec2(mid, a.y), ImVec2(mid, b.y), IM_COL32(255, 255, 255, 120), 2);
        dl->AddCircleFilled(ImVec2(lean, (a.y + b.y) / 2), 14 * k, IM_COL32(255, 193, 7, 255));
        dl->AddText(ImVec2(a.x, a.y - 22 * k), IM_COL32(255, 255, 255, 200), "TILT");
        break;
    }
    }
}

} // namespace cw
