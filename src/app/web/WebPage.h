#pragma once
// What the window does differently in a browser page (Emscripten only): each frame gives the
// browser its turn to show the canvas, and saved progress is copied to the browser's storage.

namespace cw::web {

// After a frame's swap: tells the page the first frame is up, copies saved progress to
// IndexedDB when the store wrote since the last copy (at most every kSyncPeriod) or the scene
// changed, then yields to the browser for `waitSeconds` (at least one turn of its event loop).
void frameDone(double waitSeconds);

// Copies saved progress to IndexedDB now (the page itself does so when it is hidden).
void syncNow();

// Before SDL opens the pad at `deviceIndex` as a game controller: the browser's layout for it.
// The Gamepad API gives the pads it knows in one standard layout (triggers as buttons 6 and 7;
// for others there is no better guess); SDL would take another layout for them, whose triggers
// are axes a browser pad lacks, read as half pressed.
void useStandardPadLayout(int deviceIndex);

// The game is over (the player quit, or it could not start: `code` not 0): the page says so,
// with the game's last words on stderr, instead of showing a still picture.
void gameEnded(int code);

// How long a written value may wait before it is in the browser's storage.
constexpr double kSyncPeriod = 0.25;

} // namespace cw::web
