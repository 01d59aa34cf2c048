#include "app/window/WindowScenario.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "app/window/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <iostream>
#include <vector>

#include "app/window/AudioOutput.h"
#include "app/window/Renderer.h"
#include "app/window/Screenshot.h"
#include "app/window/Window.h"
#include "app/window/WindowControls.h"
#include "platform/World.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebPage.h"
#endif

namespace cw {

namespace {

constexpr int kListenDrawEvery = 20;

// Log text goes to stderr, so stdout carries the audio marks and bench results printed here.
class StderrLog : public LogService {
public:
    void write(LogLevel, std::string_view text) override { std::cerr << text << '\n'; }
};

// Frame times of the bench, in milliseconds, after a short warm-up.
struct FrameBench {
    int wanted = 0, warmUp = 30;
    Uint64 last = 0;
    std::vector<double> ms;
    bool done() const { return wanted > 0 && static_cast<int>(ms.size()) >= wanted; }
    void frameEnded() {
        glFinish();
        Uint64 now = SDL_GetPerformanceCounter();
        if (last != 0 && warmUp-- <= 0)
            ms.push_back(static_cast<double>(now - last) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
    }
    void report(World& world, int w, int h, int objects, const char* quality) const {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
        const double p99 = v[std::min(n - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1)];
        const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* threads = std::getenv("LP_NUM_THREADS");
        const std::string on = std::string(gl ? gl : "?") +
                               (gl && std::strstr(gl, "llvmpipe") && threads ? std::string(", ") + threads + " threads" : "");
        std::printf("bench %s: %zu frames at %dx%d on %s, %d objects drawn\n"
                    "bench frame time: median %.2f ms (%.0f fps), p99 %.2f ms (%.0f fps), quality %s\n",
                    world.scenes().activeName().c_str(), n, w, h, on.c_str(), objects, median, 1000.0 / median, p99,
                    1000.0 / p99, quality);
        std::fflush(stdout);
    }
};

} // namespace

int playScenarioInWindow(SDL_Window* window, const WindowOptions& options) {
    StderrLog log;
    AudioOutput sound(options.contentDir, log, options.soundReport);
    Renderer renderer(options.contentDir, log);
    if (options.forceQuality) renderer.forceQuality(static_cast<Quality>(options.quality));
    if (options.fxaa) renderer.withoutMultisampling();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 begin = 0;
    long long lastSecond = -1;
    float lastListener = -1;
    bool lastEngine = false;
    FrameBench bench;
    bench.wanted = options.benchFrames;
    // Checks and the bench run as fast as the frames come, not with the wall clock (a sound
    // report mixes on the game's clock, so it needs none either).
    const bool paced = options.benchFrames <= 0 && options.screenshot.empty() && options.seconds < 0 &&
                       options.soundReport.empty();
    if (!paced) SDL_GL_SetSwapInterval(0);
    bool shot = false, shotFailed = false;
    // A scenario has no --seconds: its last frame is the picture.
    const bool lastFrame = !options.screenshot.empty() && options.seconds < 0;
    FramePixels kept;
    int undrawn = 0;

    auto afterFrame = [&](World& world) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            ImGui_ImplSDL2_ProcessEvent(&ev);
            if (ev.type == SDL_QUIT) return false;
        }
        sound.sync(world);
        sound.heardUntil(world.time().unscaledTime);
        // Marks for whoever studies the sound afterwards.
        const double t = world.time().unscaledTime;
        auto mark = [&](const char* what) {
            std::printf("audio clock %.3f s at %.3f s%s%s\n", sound.clock(), t, *what ? ": " : "", what);
            std::fflush(stdout);
        };
        float listener = world.services().audio.listenerVolume;
        bool engine = sound.engineHeard();
        if (listener != lastListener) mark(listener == 0 ? "listener muted" : "listener on");
        if (engine != lastEngine) mark(engine ? "engine on" : "engine off");
        if (static_cast<long long>(std::floor(t)) != lastSecond) mark("");
        lastListener = listener;
        lastEngine = engine;
        lastSecond = static_cast<long long>(std::floor(t));

        renderer.applyPresses();
        const bool timeUp = options.seconds >= 0 && t + 1e-9 >= options.seconds;
        // A listening check draws one frame in twenty: the software rasteriser's frames are
        // nearly all of its cost (an off-road level's about 80 ms each), and what is heard
        // does not wait for them.
        if (!options.soundReport.empty() && options.screenshot.empty() && !timeUp && ++undrawn < kListenDrawEvery)
            return true;
        undrawn = 0;
        int w = 0, h = 0, uw = 0, uh = 0;  // drawable pixels; window units for the widgets
        SDL_GL_GetDrawableSize(window, &w, &h);
        SDL_GetWindowSize(window, &uw, &uh);
        renderer.drawScene(world, w, h, static_cast<float>(world.time().deltaTime));
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        renderer.drawUi(world, uw, uh);
        drawSpeedometer(WindowScreen::of(uw, uh, w, h).units, world);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (timeUp && !options.screenshot.empty()) {
            shot = true;
            shotFailed = !saveScreenshot(options.screenshot, w, h);
        }
        if (lastFrame) kept = readFrame(w, h);
        SDL_GL_SwapWindow(window);
        if (timeUp) return false;
        if (bench.wanted > 0) {
            bench.frameEnded();
            if (bench.done()) {
                bench.report(world, w, h, renderer.objectsDrawn(), qualityName(renderer.quality()));
                return false;
            }
        }
        if (!paced) {
#ifdef __EMSCRIPTEN__
            web::frameDone(0);  // as fast as frames come, but the page still gets its turn
#endif
            return true;
        }

        // In step with the clock on the wall, so the sound is heard as it happens.
        Uint64 now = SDL_GetPerformanceCounter();
        if (begin == 0) begin = now;
        double ahead = t - static_cast<double>(now - begin) / frequency;
#ifdef __EMSCRIPTEN__
        web::frameDone(ahead > 0 ? ahead : 0);  // the browser shows the canvas in its own turn
#else
        if (ahead > 0) SDL_Delay(static_cast<Uint32>(ahead * 1000));
#endif
        return true;
    };
    int code = options.scenario(sound.service(), afterFrame);
    if (!sound.writeReport() && code == 0) code = 1;
    if (lastFrame) {
        shot = !kept.rgb.empty();
        shotFailed = shot && !savePng(kept, options.screenshot);
    }
    if (!options.screenshot.empty() && (!shot || shotFailed)) {
        std::cerr << "coachway: " << (shot ? "cannot write " : "the run ended before the screenshot: ")
                  << options.screenshot << '\n';
        return code ? code : 1;
    }
    if (bench.wanted > 0 && !bench.done()) {
        std::cerr << "coachway: the run ended after " << bench.ms.size() << " of " << bench.wanted << " timed frames\n";
        return code ? code : 1;
    }
    return code;
}

} // namespace cw
