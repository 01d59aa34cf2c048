#include "app/window/WindowScenario.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/window/AudioOutput.h"
#include "app/window/Renderer.h"
#include "app/window/Window.h"
#include "platform/World.h"

namespace cw {

namespace {

class StderrLog : public LogService {
public:
    void write(LogLevel, std::string_view text) override { std::cerr << text << '\n'; }
};

} // namespace

int playScenarioInWindow(SDL_Window* window, const WindowOptions& options) {
    StderrLog log;
    AudioOutput sound(options.contentDir, log);
    Renderer renderer(options.contentDir, log);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 begin = 0;
    long long lastSecond = -1;
    float lastListener = -1;
    bool lastEngine = false;

    auto afterFrame = [&](World& world) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            ImGui_ImplSDL2_ProcessEvent(&ev);
            if (ev.type == SDL_QUIT) return false;
        }
        sound.sync(world);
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
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        renderer.drawScene(world, w, h, static_cast<float>(world.time().deltaTime));
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        renderer.drawUi(world, w, h);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window);

        // In step with the clock on the wall, so the sound is heard as it happens.
        Uint64 now = SDL_GetPerformanceCounter();
        if (begin == 0) begin = now;
        double ahead = t - static_cast<double>(now - begin) / frequency;
        if (ahead > 0) SDL_Delay(static_cast<Uint32>(ahead * 1000));
        return true;
    };
    return options.scenario(sound.service(), afterFrame);
}

} // namespace cw
