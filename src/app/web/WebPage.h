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

// How long a written value may wait before it is in the browser's storage.
constexpr double kSyncPeriod = 0.25;

} // namespace cw::web
