// The layout check of one scene, as a player meets it: every level of a mode's scene
// driven by the autoplay driver to its end, a menu scene left to run and its buttons
// pressed a few deep. At every change of what the screen shows, checkLayout looks at
// it, with text measured in the window's own face and pictures read from their files.
//
//   layout_check SCENE [CONTENT_DIR]
//
// Prints each fault once, with the state it was first seen in; exit 0 when none.
#include <imgui.h>
#include <stb/stb_image.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoplayRun.h"
#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "app/window/Fonts.h"
#include "app/window/LayoutCheck.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/SceneFile.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "world/AutoRoute.h"

namespace {

using namespace cw;

constexpr double kFrame = 0.05;
constexpr double kSettle = 12;     // s a menu scene runs before its buttons are pressed (covers, splashes)
constexpr double kAfterPress = 3;  // s after each press
constexpr int kDepth = 10;         // presses deep
constexpr int kRuns = 400;         // menu runs at most

struct QuietLog : LogService {
    void write(LogLevel level, std::string_view text) override {
        if (level != LogLevel::Print) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
};

struct Checker {
    std::string scene;
    std::filesystem::path content;
    Fonts fonts;
    std::map<std::string, UiColour> pictures;
    std::map<std::string, std::string> faults;  // fault -> where first seen
    std::vector<std::string> order;
    std::string lastLook;
    int samples = 0;

    UiColour picture(const std::string& name) {
        if (auto it = pictures.find(name); it != pictures.end()) return it->second;
        UiColour mean{1, 1, 1, 1};
        int w = 0, h = 0, n = 0;
        const std::string file = (content / "pictures" / (name + ".png")).string();
        if (unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4)) {
            double sum[4] = {0, 0, 0, 0};
            for (int i = 0; i < w * h; ++i) {
                const double a = px[i * 4 + 3] / 255.0;
                for (int c = 0; c < 3; ++c) sum[c] += px[i * 4 + c] / 255.0 * a;
                sum[3] += a;
            }
            stbi_image_free(px);
            if (sum[3] > 0)
                mean = {static_cast<float>(sum[0] / sum[3]), static_cast<float>(sum[1] / sum[3]),
                        static_cast<float>(sum[2] / sum[3]), static_cast<float>(sum[3] / (w * h))};
        }
        return pictures[name] = mean;
    }

    LayoutRules rules(World& world, const char* routeMode) {
        LayoutRules r;
        r.measure = [this](const std::string& text, float size, float wrap) {
            const ImVec2 s = fonts.pick(size)->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
            return std::pair<float, float>(s.x, s.y);
        };
        r.picture = [this](const std::string& name) { return picture(name); };
        // The live level's route names its end panels (any mode's, in a replay).
        world.forEachObject([&](GameObject& o) {
                Ref<AutoRoute> route = o.getComponent<AutoRoute>();
                if (!route || (routeMode && route->mode != routeMode) || !o.activeInHierarchy()) return;
                for (const auto* list : {&route->completed, &route->failed})
                    for (int i = 0; i < list->size(); ++i)
                        if (GameObject* p = (*list)[i].get()) {
                            std::string path;
                            for (const GameObject* g = p; g; g = g->parent().get()) path = "/" + g->name() + path;
                            r.endPanels.push_back(path);
                        }
            });
        return r;
    }

    // What the screen shows, for telling a change: the shown layers and their captions' lengths.
    static std::string look(World& world) {
        std::string s;
        const UiStack stack = UiStack::of(world);
        for (const UiLayer& l : stack.layers())
            s += l.path + (l.widget ? "*" : "") + std::to_string(l.caption.size()) + ';';
        return s + (onScreenControlsShown(world) ? "controls" : "");
    }

    void sample(World& world, const std::string& state, const char* routeMode) {
        if (world.scenes().activeName() != scene) return;
        std::string now = look(world);
        if (now == lastLook) return;
        lastLook = std::move(now);
        ++samples;
        char at[32];
        std::snprintf(at, sizeof at, " at %.1f s", world.time().time);
        for (std::string& f : checkLayout(world, rules(world, routeMode)))
            if (faults.emplace(f, state + at).second) order.push_back(f);
    }
};

// The buttons a press can reach now.
std::vector<std::string> pressable(World& world) {
    std::vector<std::string> out;
    const UiStack s = UiStack::of(world);
    for (int i = 0; i < static_cast<int>(s.layers().size()); ++i) {
        const UiLayer& l = s.layers()[static_cast<size_t>(i)];
        if (l.widget && l.object.get() && l.object.get()->getComponent<Button>() &&
            s.hitAt(l.rect.x + l.rect.w / 2, l.rect.y + l.rect.h / 2) == i)
            out.push_back(l.path);
    }
    return out;
}

std::string described(const std::vector<std::string>& presses) {
    if (presses.empty()) return "on its own";
    std::string s = "after pressing";
    for (const std::string& p : presses) s += " " + p;
    return s;
}

// The scripts' statics as the program started, put back before each menu run: a run
// must not begin where the last one left the garage's coach or a level number.
struct Statics {
    std::vector<std::pair<const StaticInfo*, std::string>> saved;
    Statics() {
        for (const ClassInfo* c : Registry::get().all())
            for (const StaticInfo& s : c->statics) saved.emplace_back(&s, valueToText(*s.type, s.address));
    }
    void restore() const {
        for (const auto& [s, text] : saved) valueFromText(*s->type, s->address, text);
    }
};

// One run of a menu scene: a fresh store, the presses in turn. The buttons reachable
// at the end, or none when the scene was left.
std::vector<std::string> menuRun(Checker& c, const std::vector<std::string>& presses) {
    static const Statics statics;
    statics.restore();
    std::ostringstream trace;
    app::RunnerConfig config;
    config.content = c.content;
    config.frame = kFrame;
    std::string state = described(presses);
    config.afterFrame = [&](World& w) {
        c.sample(w, state, nullptr);
        return true;
    };
    app::HeadlessRunner runner(config, trace);
    std::string error;
    if (!runner.start(c.scene, error)) {
        std::fprintf(stderr, "layout_check: %s\n", error.c_str());
        return {};
    }
    c.lastLook.clear();
    auto left = [&] { return runner.world().scenes().activeName() != c.scene; };
    for (double end = runner.now() + kSettle; runner.now() < end && !left();) runner.step();
    for (const std::string& p : presses) {
        if (left()) return {};
        GameObject* o = runner.world().find(p).get();
        Ref<Button> b = o ? o->getComponent<Button>() : Ref<Button>();
        if (!b) return {};
        b->click();
        for (double end = runner.now() + kAfterPress; runner.now() < end && !left();) runner.step();
    }
    if (left()) return {};
    auto out = pressable(runner.world());
    runner.finish();
    return out;
}

bool modeScene(const std::string& scene) {
    for (const app::AutoplayMode& m : app::autoplayModes())
        if (scene == m.scene) return true;
    return false;
}

// The replays of tests/scenarios that begin in a mode's scene and pass through this one:
// they reach what the driver, which wins every level, never shows (a lost level, time
// up, a pause, the result screen after them).
void playReplays(Checker& c) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(COACHWAY_SOURCE_DIR "/tests/scenarios", ec))
        if (e.path().extension() == ".scn") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        scenario::ParseResult parsed = scenario::loadScenario(file);
        if (!parsed.scenario || parsed.scenario->content || !modeScene(parsed.scenario->scene.value_or(""))) continue;
        if (modeScene(c.scene) && parsed.scenario->scene != c.scene) continue;
        const scenario::Scenario& sc = *parsed.scenario;
        std::ostringstream trace;
        app::RunnerConfig config;
        config.content = c.content;
        config.fresh = sc.storeFresh;
        if (sc.seed) config.seed = *sc.seed;
        if (sc.frame) config.frame = *sc.frame;
        const std::string state = "replay " + file.filename().string();
        config.afterFrame = [&](World& w) {
            c.sample(w, state, nullptr);
            return true;
        };
        app::HeadlessRunner runner(config, trace);
        runner.setPrelude(sc.prelude);
        std::string error;
        c.lastLook.clear();
        if (!runner.start(*sc.scene, error)) continue;
        runner.play(sc);
        std::printf("%s: played\n", state.c_str());
    }
}

void exploreMenu(Checker& c) {
    std::deque<std::vector<std::string>> queue{{}};
    std::set<std::string> seen;
    int runs = 0;
    size_t deepest = 0;
    for (; !queue.empty() && runs < kRuns; ++runs) {
        std::vector<std::string> presses = queue.front();
        queue.pop_front();
        const std::vector<std::string> next = menuRun(c, presses);
        deepest = std::max(deepest, presses.size());
        if (std::getenv("LAYOUT_CHECK_TRACE")) {
            std::fprintf(stderr, "%s\n", described(presses).c_str());
            for (const std::string& p : next) std::fprintf(stderr, "    can press %s\n", p.c_str());
        }
        std::string key;
        for (const std::string& p : next) key += p + ';';
        if (next.empty() || !seen.insert(key).second || static_cast<int>(presses.size()) >= kDepth) continue;
        for (const std::string& p : next) {
            auto more = presses;
            more.push_back(p);
            queue.push_back(std::move(more));
        }
    }
    std::printf("%s: %d menu runs, up to %zu presses deep%s\n", c.scene.c_str(), runs, deepest,
                queue.empty() ? "" : " (stopped at the limit)");
}

// The mode's levels: its routes in its scene.
int levelsOf(Checker& c, const app::AutoplayMode& mode) {
    std::ostringstream trace;
    app::RunnerConfig config;
    config.content = c.content;
    config.beforeScene = [&] { mode.choose(0); };
    app::HeadlessRunner runner(config, trace);
    std::string error;
    int levels = 0;
    if (!runner.start(mode.scene, error)) return 0;
    runner.world().forEachObject([&](GameObject& g) {
        if (Ref<AutoRoute> route = g.getComponent<AutoRoute>(); route && route->mode == mode.route)
            levels = std::max(levels, route->level + 1);
    });
    return levels;
}

void playLevels(Checker& c, const app::AutoplayMode& mode) {
    app::Options o;
    o.content = c.content.string();
    o.frame = kFrame;
    for (int level = 0, levels = levelsOf(c, mode); level < levels; ++level) {
        std::string state = std::string(mode.name) + " level " + std::to_string(level + 1);
        c.lastLook.clear();
        const app::AutoplayLevel r = app::playAutoplayLevel(mode, level, o, [&](app::RunnerConfig& config) {
            config.frame = kFrame;
            config.afterFrame = [&](World& w) {
                c.sample(w, state, mode.route);
                return true;
            };
        });
        std::printf("%s: %s\n", state.c_str(), r.outcome.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: layout_check SCENE [CONTENT_DIR]\n");
        return 2;
    }
    Checker c;
    c.scene = argv[1];
    c.content = argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::path(COACHWAY_CONTENT_DIR);
    ImGui::CreateContext();
    QuietLog log;
    c.fonts.load(log);
    unsigned char* atlas = nullptr;
    int aw = 0, ah = 0;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&atlas, &aw, &ah);  // lays the glyphs out: their advances measure
    if (!c.fonts.trueType()) {
        std::fprintf(stderr, "layout_check: the DejaVu face is needed to measure text\n");
        return 2;
    }

    bool mode = false;
    for (const app::AutoplayMode& m : app::autoplayModes())
        if (c.scene == m.scene) {
            mode = true;
            playLevels(c, m);
        }
    // A replay presses buttons without the pointer, even ones under a panel: in a menu that
    // reaches screens no player can, so the menus are explored press by press, and only
    // replays that begin in a level count there (a result screen they lead to).
    if (!mode) exploreMenu(c);
    playReplays(c);

    for (const std::string& f : c.order) std::printf("%s: %s (%s)\n", c.scene.c_str(), f.c_str(), c.faults[f].c_str());
    std::printf("%s: %d screens looked at, %zu faults\n", c.scene.c_str(), c.samples, c.order.size());
    ImGui::DestroyContext();
    if (!c.order.empty()) return 1;
    std::printf("layout check passed\n");
    return 0;
}
