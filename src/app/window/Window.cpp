#include "app/window/Window.h"
#include "app/App.h"
#include "app/ConsoleLog.h"

#include <SDL.h>
#include "app/window/GlApi.h"
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "app/StoreFiles.h"
#include "app/window/AudioOutput.h"
#include "app/window/QualityProbe.h"
#include "app/window/Renderer.h"
#include "app/window/WindowControls.h"
#include "app/window/Screenshot.h"
#include "app/window/ScreenshotFiles.h"
#include "app/window/WindowScenario.h"
#include "platform/SceneFile.h"
#include "platform/World.h"
#include "app/SessionHook.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebPage.h"
#endif
#if __has_include("platform/BulletPhysics.h")
#include "platform/BulletPhysics.h"
// Lets the program build without the Bullet header; the world is then given no physics here.
#define COACHWAY_HAS_BULLET 1
#endif

namespace cw {

namespace {

// While this session's progress is not being saved (another copy holds the folder, the
// file cannot be written), the player keeps seeing why, over the game.
void drawStoreNotice(const PrefStore& store, int width) {
    if (store.notice().empty()) return;
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width) - 16.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoSavedSettings;
    ImGui::Begin("##store-notice", nullptr, flags);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.85f, 0.3f, 1.0f));
    ImGui::TextWrapped("%s", store.notice().c_str());
    ImGui::PopStyleColor();
    ImGui::End();
}

class DesktopApp : public AppService {
public:
    explicit DesktopApp(WindowControls& controls) : controls_(controls) {}
    void openUrl(const std::string& url) override {
        AppService::openUrl(url);
        // Addresses come from the game's own settings, never from player input.
        SDL_OpenURL(url.c_str());
    }
    void vibrate() override {
        AppService::vibrate();
        controls_.rumble();
    }

private:
    // Not owned. runWindow declares the controls before the app, so they outlive it.
    WindowControls& controls_;
};

// A null name, meaning no video driver is running, counts as showing nothing.
bool showsNothing(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// A variable that is set but empty counts as not asked for.
bool requestedDriver() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && *asked != '\0';
}

// Frames are paced to the display when vsync is off or does not hold the swap back
// (some drivers accept it and return at once).
class FramePacer {
public:
    explicit FramePacer(bool vsync) : vsync_(vsync) {
        SDL_DisplayMode mode{};
        const int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        period_ = 1.0 / hz;
    }
    // After the swap: waits out the rest of the display's frame when the swap did not.
    void endFrame() {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double took = static_cast<double>(now - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
        if (vsync_ && !pacing_) {
            fastFrames_ = took < period_ * 0.5 ? fastFrames_ + 1 : 0;
            pacing_ = fastFrames_ >= 30;
        }
#ifdef __EMSCRIPTEN__
        // The page shows the canvas only when the browser gets its turn.
        web::frameDone(took < period_ ? period_ - took : 0);
#else
        if ((!vsync_ || pacing_) && took < period_) SDL_Delay(static_cast<Uint32>((period_ - took) * 1000.0));
#endif
        start_ = SDL_GetPerformanceCounter();
    }

private:
    bool vsync_;
    bool pacing_ = false;
    int fastFrames_ = 0;
    double period_ = 1.0 / 60;
    Uint64 start_ = SDL_GetPerformanceCounter();
};

// Before the GL driver starts: it reads this once. A setting of the player's own wins.
void askForRasterThreads() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(softwareRasterThreads(std::max(1, cpus))).c_str(), 0);
#endif
}

} // namespace

int runWindow(const WindowOptions& options) {
    askForRasterThreads();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::cerr << "coachway: cannot open a window: " << SDL_GetError()
                  << "\n(no display? try: coachway --headless --scene MainMenu --seconds 10)\n";
        return 2;
    }
    // Without a display SDL falls back to a driver that shows nothing; the game would run
    // unseen and flat out. Such a driver is used only when asked for by name.
    if (showsNothing(SDL_GetCurrentVideoDriver()) && !requestedDriver()) {
        std::cerr << "coachway: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)"
                  << "\n(try: coachway --headless --scene MainMenu --seconds 10)\n";
        SDL_Quit();
        return 2;
    }
    // A core profile: the renderer draws with shaders only, as on OpenGL ES / WebGL 2.
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Coachway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "coachway: cannot open a window: " << SDL_GetError() << '\n';
        SDL_Quit();
        return 2;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
#ifdef __EMSCRIPTEN__
        std::cerr << "coachway: this browser gives the page no WebGL 2 (" << SDL_GetError()
                  << "): the game needs it to draw; a current Chrome, Firefox or Safari has it\n";
#else
        std::cerr << "coachway: no OpenGL 3.3 core context: " << SDL_GetError() << '\n';
#endif
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;  // the D-pad moves the highlight over the menus
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
#ifdef __EMSCRIPTEN__
    ImGui_ImplOpenGL3_Init("#version 300 es");
#else
    ImGui_ImplOpenGL3_Init("#version 330 core");
#endif

    int code = options.scenario ? playScenarioInWindow(window, options) : 0;
    if (!options.scenario) {
        app::ConsoleLog log(std::cout, std::cerr, options.verbose);
        RandomService random(options.seed);
        WindowControls controls;
        DesktopApp app(controls);
        app.systemMemoryMB = SDL_GetSystemRAM();
        AudioOutput sound(options.contentDir, log, options.soundReport);
        AudioService& audio = sound.service();
        InputService input;
        AdsService ads;
        AnalyticsService analytics;
        PrefStore store(options.storeFile);
        if (!store.lastMessage().empty()) log.warn(store.lastMessage());
        // Before the first scene writes its default: no saved quality means a first start.
        QualityProbe probe(!options.forceQuality && options.seconds < 0 && !store.hasKey(Keys::QualityIndex));
        app::applySavedSoundSwitch(audio);
        World world(Services{log, random, app, audio, input, ads, analytics});
#ifdef COACHWAY_HAS_BULLET
        world.setPhysics(makeBulletPhysics());
#endif
        Content content = Content::open(options.contentDir);
        for (auto& e : content.errors) log.error(e);
        content.attach(world);
        world.addEndOfFrameHook([&, frameEnd = app::LongPlayFrameEnd{}]() mutable { frameEnd(world, store); });
        std::string first = options.scene.empty() && !content.buildList.empty() ? content.buildList.front() : options.scene;
        if (options.session) options.session->begin(first, store, input, app);
        world.scenes().load(first);

        Renderer renderer(options.contentDir, log);
        if (options.forceQuality) renderer.forceQuality(static_cast<Quality>(options.quality));
        if (options.fxaa) renderer.withoutMultisampling();
        FramePacer pacer(vsync);
        ScreenshotKey shots(screenshotDir(options.storeFile));
        Uint64 last = SDL_GetPerformanceCounter();
        double elapsed = 0;
        bool running = true;
        // Minimized, or the page hidden: the game stands still and is silent until it is seen
        // again, as a phone suspends a game sent to the background (a timed level is not lost
        // behind another window). A timed check never stops.
        bool away = false, wentAway = false;
        while (running && !app.quitRequested) {
            input.backKey = false;
            input.touches.clear();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                ImGui_ImplSDL2_ProcessEvent(&ev);
                if (ev.type == SDL_QUIT) running = false;
                if (ev.type == SDL_WINDOWEVENT) {
                    const Uint8 e = ev.window.event;
                    if (e == SDL_WINDOWEVENT_MINIMIZED || e == SDL_WINDOWEVENT_HIDDEN) away = true;
                    if (e == SDL_WINDOWEVENT_RESTORED || e == SDL_WINDOWEVENT_SHOWN || e == SDL_WINDOWEVENT_MAXIMIZED)
                        away = false;
                }
                if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE && !ev.key.repeat) input.backKey = true;
                controls.handle(ev, input);
            }

            const bool standStill = away && options.seconds < 0;
            sound.setPaused(standStill);
            if (standStill) {
                // What was played so far is written now: a game in the background may be closed unseen.
                if (!wentAway && !store.commit()) log.warn(store.lastMessage());
                wentAway = true;
#ifdef __EMSCRIPTEN__
                web::frameDone(0.1);
#else
                SDL_WaitEventTimeout(nullptr, 100);
#endif
                last = SDL_GetPerformanceCounter();  // no catching up on the time away
                continue;
            }
            wentAway = false;
            Uint64 now = SDL_GetPerformanceCounter();
            const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
            double dt = static_cast<double>(now - last) / frequency;
            last = now;
            // A fixed frame time when recording a check, so the picture is repeatable.
            if (options.seconds >= 0) dt = 1.0 / 50.0;
            controls.frame(window, world, input, static_cast<float>(dt), ImGui::GetIO().WantTextInput);
            if (input.backKey) renderer.pressBackButton(world);
            renderer.applyPresses();
            controls.applyPresses();
            if (options.session) options.session->step(world, input, dt);
            else world.step(dt);
            sound.sync(world);
            elapsed += dt;
            sound.heardUntil(elapsed);

            // The picture in the drawable's pixels, the widgets in window units (ImGui's
            // framebuffer scale maps one onto the other on a high-DPI display).
            int w = 0, h = 0, uw = 0, uh = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            SDL_GetWindowSize(window, &uw, &uh);
            renderer.drawScene(world, w, h, static_cast<float>(dt));
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            renderer.drawUi(world, uw, uh);
            controls.draw();
            drawStoreNotice(store, uw);
            if (controls.takeScreenshotPress()) shots.ask();
            shots.draw(static_cast<float>(dt), uw);
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            shots.afterDraw(w, h, std::cerr);
            if (probe.deciding()) {
                glFinish();  // the frame's own work, not the wait for the screen
                const double ms = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency * 1000.0;
                if (auto said = probe.frame(renderer.drewWorld(), renderer.quality(), ms)) {
                    std::cerr << *said << '\n';
                    store.setInt(Keys::QualityIndex, 0);  // what the settings screen saves for Low
                    app.qualityLevel = 0;
                }
            }
            if (options.seconds >= 0 && elapsed >= options.seconds) {
                if (!options.screenshot.empty() && !saveScreenshot(options.screenshot, w, h)) {
                    std::cerr << "coachway: cannot write " << options.screenshot << '\n';
                    code = 1;
                }
                running = false;
            }
            SDL_GL_SwapWindow(window);
            if (options.seconds < 0) pacer.endFrame();  // a timed check runs as fast as frames come
        }
        if (options.session) options.session->end(world, store, app);
        if (!store.commit()) std::cerr << store.lastMessage() << '\n';
        if (!sound.writeReport()) code = 1;
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

} // namespace cw
