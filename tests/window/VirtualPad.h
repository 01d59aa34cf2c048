#pragma once
// A virtual game controller for the checks without hardware: every standard button and axis.
#include <SDL.h>

namespace cwtest {

using RumbleFn = int(SDLCALL*)(void* userdata, Uint16 low, Uint16 high);

inline SDL_VirtualJoystickDesc gamepadDesc(const char* name, void* userdata, RumbleFn rumble) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.name = name;
    d.userdata = userdata;
    d.Rumble = rumble;
    return d;
}

} // namespace cwtest
