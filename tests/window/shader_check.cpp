// Builds every program the window uses, every variant, in the context asked for:
//   shader_check core   OpenGL 3.3 core (the desktop)
//   shader_check es     OpenGL ES 3.0 (what WebGL 2 is)
// Prints each program and exits 1 on the first that does not compile or link.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/window/GlDraw.h"

// Makes a hidden window for the sake of its GL context, gathers a list of shader pairs with their
// defines, then passes each to buildProgram and deletes what comes back. A failed build is printed
// with its error and counted, and the loop carries on, so one run shows every failure. The exit
// code is 1 if a build failed or the context is of the other kind, 2 for bad arguments or no
// context.
int main(int argc, char** argv) {
    const bool es = argc == 2 && std::strcmp(argv[1], "es") == 0;
    if (argc != 2 || (!es && std::strcmp(argv[1], "core") != 0)) {
        std::fprintf(stderr, "usage: shader_check core|es\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "shader_check: no display: %s\n", SDL_GetError());
        return 2;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_Window* w = SDL_CreateWindow("shader_check", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A null window leaves the context null too, so the single test below catches either failure.
    SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "shader_check: no %s context: %s\n", argv[1], SDL_GetError());
        return 2;
    }
    std::printf("shader_check: %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    if (cw::gldraw::isGles() != es) {
        std::fprintf(stderr, "shader_check: asked for %s, got %s\n", argv[1], glGetString(GL_VERSION));
        return 1;
    }
    struct Program {
        const char* vert;
        const char* frag;
        std::string defines;
    };
    std::vector<Program> programs;
    // Three on/off switches times five pairs give 2 * 2 * 2 * 5 = 40 scene programs; the six
    // pushed after the loops make 46.
    for (int textured = 0; textured < 2; ++textured)
        for (int alpha = 0; alpha < 2; ++alpha)
            for (int faceted = 0; faceted < 2; ++faceted)
                for (const char* cascadesTaps : {"0 0", "1 1", "1 4", "2 1", "2 4"}) {
                    // The first character is the cascade count and the text from the third on is
                    // the taps: "2 4" gives CASCADES 2 and TAPS 4. The count must therefore stay
                    // one digit.
                    std::string d = std::string("#define CASCADES ") + cascadesTaps[0] + "\n#define TAPS " +
                                    (cascadesTaps + 2) + "\n";
                    if (textured) d += "#define TEXTURED 1\n";
                    if (alpha) d += "#define ALPHA_TEST 1\n";
                    if (faceted) d += "#define FACETED 1\n";
                    programs.push_back({"scene.vert", "scene.frag", d});
                }
    programs.push_back({"depth.vert", "depth.frag", ""});
    programs.push_back({"depth.vert", "depth.frag", "#define ALPHA_TEST 1\n"});
    programs.push_back({"sky.vert", "sky.frag", ""});
    programs.push_back({"sky.vert", "sky.frag", "#define TEXTURED 1\n"});
    programs.push_back({"post.vert", "fxaa.frag", ""});
    programs.push_back({"post.vert", "scale.frag", ""});
    int failed = 0;
    for (const Program& p : programs) {
        std::string error;
        const GLuint id = cw::gldraw::buildProgram(p.vert, p.frag, p.defines, error);
        // A copy with its newlines turned to spaces, which keeps each program's report on one
        // line.
        std::string shown = p.defines;
        for (char& c : shown)
            if (c == '\n') c = ' ';
        std::printf("%s %s + %s [%s]\n", id ? "built" : "FAILED", p.vert, p.frag, shown.c_str());
        if (!id) {
            std::printf("%s\n", error.c_str());
            ++failed;
        } else {
            glDeleteProgram(id);
        }
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
    std::printf("shader_check: %zu programs, %d failed\n", programs.size(), failed);
    return failed ? 1 : 0;
}
