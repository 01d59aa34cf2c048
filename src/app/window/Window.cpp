#include "app/window/Window.h"

#include <SDL.h>
#include <GL/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "app/window/AudioOutput.h"
#include "app/window/Renderer.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowScenario.h"
#include "platform/SceneFile.h"
#include "platform/World.h"
#include "state/PrefStore.h"
#if __has_include("platform/BulletPhysics.h")
#include "platform/BulletPhysics.h"
#define COACHWAY_HAS_BULLET 1
#endif

namespace cw {

namespace {

// Console prints and engine warnings go to the terminal.
class ConsoleLog : public LogService {
public:
    void write(LogLevel level, std::string_view text) override {
        std::ostream& out = level == LogLevel::Print ? std::cout : std::cerr;
        out << text << '\n';
    }
};

class DesktopApp : public AppService {
public:
    void openUrl(const std::string& url) override {
        AppService::openUrl(url);
        // Addresses come from the game's own settings, never from player input.
        SDL_OpenURL(url.c_str());
    }
};

} // namespace

int runWindow(const WindowOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::cerr << "coachway: cannot open a window: " << SDL_GetError()
                  << "\n(no display? try: coachway --headless --scene MainMenu --seconds 10)\n";
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Coachway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::cerr << "coachway: cannot open a window: " << SDL_GetError() << '\n';
        SDL_Quit();
        return 2;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::cerr << "coachway: no OpenGL context: " << SDL_GetError() << '\n';
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    SDL_GL_SetSwapInterval(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 130");

    int code = options.scenario ? playScenarioInWindow(window, options) : 0;
    if (!options.scenario) {
        ConsoleLog log;
        RandomService random(options.seed);
        DesktopApp app;
        app.systemMemoryMB = SDL_GetSystemRAM();
        AudioOutput sound(options.contentDir, log);
        AudioService& audio = sound.service();
        InputService input;
        AdsService ads;
        AnalyticsService analytics;
        PrefStore store(options.storeFile);
        if (!store.lastMessage().empty()) log.warn(store.lastMessage());
        World world(Services{log, random, app, audio, input, ads, analytics});
#ifdef COACHWAY_HAS_BULLET
        world.setPhysics(makeBulletPhysics());
#endif
        Content content = Content::open(options.contentDir);
        for (auto& e : content.errors) log.error(e);
        content.attach(world);
        world.addEndOfFrameHook([&store] {
            if (store.dirty()) store.commit();
        });
        std::string first = options.scene.empty() && !content.buildList.empty() ? content.buildList.front() : options.scene;
        world.scenes().load(first);

        Renderer renderer(options.contentDir, log);
        Uint64 last = SDL_GetPerformanceCounter();
        double elapsed = 0;
        bool running = true;
        while (running && !app.quitRequested) {
            input.backKey = false;
            input.touches.clear();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                ImGui_ImplSDL2_ProcessEvent(&ev);
                if (ev.type == SDL_QUIT) running = false;
                if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE && !ev.key.repeat) input.backKey = true;
            }
            const Uint8* keys = SDL_GetKeyboardState(nullptr);
            bool typing = ImGui::GetIO().WantTextInput;
            auto held = [&](SDL_Scancode a, SDL_Scancode b) { return !typing && (keys[a] || keys[b]); };
            input.throttle = held(SDL_SCANCODE_W, SDL_SCANCODE_UP) ? 1.0f : 0.0f;
            input.brake = held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN) ? 1.0f : 0.0f;
            input.steer = (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
                          (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);

            Uint64 now = SDL_GetPerformanceCounter();
            double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            // A fixed frame time when recording a check, so the picture is repeatable.
            if (options.seconds >= 0) dt = 1.0 / 50.0;
            renderer.applyPresses();
            world.step(dt);
            sound.sync(world);
            elapsed += dt;

            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            renderer.drawScene(world, w, h, static_cast<float>(dt));
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            renderer.drawUi(world, w, h);
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            if (options.seconds >= 0 && elapsed >= options.seconds) {
                if (!options.screenshot.empty() && !saveScreenshot(options.screenshot, w, h)) {
                    std::cerr << "coachway: cannot write " << options.screenshot << '\n';
                    code = 1;
                }
                running = false;
            }
            SDL_GL_SwapWindow(window);
        }
        if (!store.commit()) std::cerr << store.lastMessage() << '\n';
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
