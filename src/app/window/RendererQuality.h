#pragma once
// The picture's quality levels and what each draws. Plain data (no GL), so the
// choice is checked without a display.

namespace cw {

// Low has no shadows or antialiasing and draws at a lower resolution; Medium has
// sun shadows; High sharper shadows (two cascades, more taps) and 4x antialiasing.
enum class Quality { Low, Medium, High };

struct QualityLook {
    int cascades;       // sun shadow maps side by side; 0: none (a soft patch under each model instead)
    int shadowSize;     // texels a side of each
    int taps;           // filtered shadow lookups averaged per pixel
    float renderScale;  // of the view's pixels; scaled up after
    int samples;        // multisampling; FXAA where the framebuffer cannot
};

const char* qualityName(Quality q);
// The game's quality level as its scripts set it (0 low, 1 medium, 2 high; the off-road
// memory table also sets 3): below 0 is Low, 2 and up High.
Quality qualityOfLevel(int level);
QualityLook lookOf(Quality q);

// Rasteriser threads to ask software GL (Mesa's llvmpipe, LP_NUM_THREADS) for, on `cpus`
// processors. It starts one a processor; the game's own thread and the X server then take a
// processor from one of them and the frame waits for that thread's share (Medium on two
// processors: p99 25 ms, against 14 with two threads a processor). llvmpipe takes at most 16.
int softwareRasterThreads(int cpus);

} // namespace cw
