#include "app/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <string>
#include <sys/stat.h>

#include "app/window/AudioOutput.h"
#include "app/window/DrivingControls.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "state/PrefStore.h"

namespace cw::web {

namespace {

struct FileMark {
    long long size = -1;
    long long mtime = -1;
    bool operator==(const FileMark&) const = default;
};

FileMark markOf(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return {};
    return {static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtime) * 1000000000LL +
                                                    static_cast<long long>(st.st_mtim.tv_nsec)};
}

struct SyncState {
    bool firstFrameSent = false;
    double lastSync = -1e9;
    std::string lastScene;
    FileMark db, wal;
    bool pending = false;
} state;

std::string storeFile() {
    PrefStore* s = PrefStore::current();
    return s ? s->file().string() : std::string();
}

} // namespace

void syncNow() {
    EM_ASM({ if (Module.coachwaySync) Module.coachwaySync(); });
    state.lastSync = emscripten_get_now() / 1000.0;
    state.pending = false;
}

void frameDone(double waitSeconds) {
    if (!state.firstFrameSent) {
        state.firstFrameSent = true;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
    const std::string file = storeFile();
    if (!file.empty()) {
        const FileMark db = markOf(file), wal = markOf(file + "-wal");
        if (!(db == state.db) || !(wal == state.wal)) state.pending = true;
        state.db = db;
        state.wal = wal;
    }
    World* w = World::current();
    const std::string scene = w ? w->scenes().activeName() : std::string();
    const bool sceneChanged = scene != state.lastScene;
    state.lastScene = scene;
    const double now = emscripten_get_now() / 1000.0;
    if (state.pending && (sceneChanged || now - state.lastSync >= kSyncPeriod)) syncNow();
    emscripten_sleep(waitSeconds > 0 ? static_cast<unsigned>(waitSeconds * 1000.0) : 0);
}

namespace {
EM_JS(void, tellPageGameEnded, (int code), { if (Module.onGameEnd) Module.onGameEnd(code); });
} // namespace

void gameEnded(int code) {
    syncNow();
    tellPageGameEnded(code);
}

void useStandardPadLayout(int deviceIndex) {
    // The Gamepad API's standard layout, as SDL writes it.
    static constexpr const char* kStandard =
        "a:b0,b:b1,back:b8,dpdown:b13,dpleft:b14,dpright:b15,dpup:b12,guide:b16,leftshoulder:b4,leftstick:b10,"
        "lefttrigger:b6,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b11,righttrigger:b7,rightx:a2,righty:a3,"
        "start:b9,x:b2,y:b3,";
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    const std::string mapping = std::string(guid) + ",Browser gamepad," + kStandard;
    SDL_GameControllerAddMapping(mapping.c_str());
}

} // namespace cw::web

// What the page and its checks read of the game (called straight through the exports, pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* coachway_scene() {
    static std::string name;
    cw::World* w = cw::World::current();
    name = w ? w->scenes().activeName() : std::string();
    return name.c_str();
}

EMSCRIPTEN_KEEPALIVE int coachway_pref_int(const char* key) { return PrefStore::GetInt(key ? key : ""); }

// 1 when the object at PATH (or of that name) is active in the hierarchy.
EMSCRIPTEN_KEEPALIVE int coachway_shown(const char* path) {
    cw::World* w = cw::World::current();
    if (!w || !path) return 0;
    cw::ObjectRef o = w->find(path);
    return o && o->activeInHierarchy() ? 1 : 0;
}

// The rectangle of a UI object on the 1280 x 720 screen, as "x y w h", or "" when it has none.
EMSCRIPTEN_KEEPALIVE const char* coachway_rect(const char* path) {
    static std::string out;
    out.clear();
    cw::World* w = cw::World::current();
    if (!w || !path) return out.c_str();
    cw::ObjectRef o = w->find(path);
    if (!o || !o->activeInHierarchy() || !o->looks().hasRect) return out.c_str();
    const float* r = o->looks().rect;
    out = std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + " " + std::to_string(r[3]);
    return out.c_str();
}

// What the store tells the player over the game while it does not save (another tab holds the
// progress, the browser's storage cannot be written), or "".
EMSCRIPTEN_KEEPALIVE const char* coachway_notice() {
    static std::string text;
    PrefStore* s = PrefStore::current();
    text = s ? s->notice() : std::string();
    return text.c_str();
}

// The driving input the game read this frame and the player's vehicle, as
// "throttle brake steer kmh", or "" before there is a world.
EMSCRIPTEN_KEEPALIVE const char* coachway_drive() {
    static std::string out;
    out.clear();
    cw::World* w = cw::World::current();
    if (!w) return out.c_str();
    const cw::InputService& in = w->services().input;
    const cw::VehicleController* car = cw::playerVehicle(*w);
    out = std::to_string(in.throttle) + " " + std::to_string(in.brake) + " " + std::to_string(in.steer) + " " +
          std::to_string(car ? car->speed : 0.0f);
    return out.c_str();
}

// The game's own clock (unscaled seconds stepped), -1 before it runs.
EMSCRIPTEN_KEEPALIVE double coachway_time() {
    cw::World* w = cw::World::current();
    return w ? w->time().unscaledTime : -1.0;
}

// Every sound heard so far and its loudest on the page's output: "NAME PEAK" lines.
EMSCRIPTEN_KEEPALIVE const char* coachway_heard() {
    static std::string out;
    out.clear();
    if (cw::AudioOutput* a = cw::AudioOutput::current())
        for (const auto& [name, peak] : a->mixer().loudest()) out += name + " " + std::to_string(peak) + "\n";
    return out.c_str();
}

} // extern "C"
