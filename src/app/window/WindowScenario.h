#pragma once
// A scenario replay shown in the window, in real time and with sound: the replay
// drives the game, the window draws every frame and plays what it hears. Lines
// "audio clock A s at T s" tie the sound written so far to scenario time. With
// --seconds S (and --screenshot FILE) the run stops at S s of game time, picture saved,
// as fast as it can be drawn.
struct SDL_Window;

namespace cw {

struct WindowOptions;

int playScenarioInWindow(SDL_Window* window, const WindowOptions& options);

} // namespace cw
