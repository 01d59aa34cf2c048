/*
 * Builds a small level by hand and loads it under the GamePlay id, so the level manager can be
 * tested without the scene file. buildLevel creates the objects and wires them into the public
 * fields of the manager and the bus. The fixture's open stores the level and vehicle, registers
 * the scenes, loads the level and runs one frame; after that, tests look objects up by path. Each
 * open makes a new world but keeps the same store, so keys written earlier in a test carry over.
 */
#pragma once
// The pick-up level manager's scene built in code, and the fixture that opens it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/pickup/CameraShake.h"
#include "modes/pickup/GamePlayScript.h"
#include "modes/pickup/GetPoints.h"
#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace gameplaytest {

using namespace cw;
using cwtest::TestWorld;

constexpr int kLevels = 15;

// The level manager's scene built in code: the bus, the vehicle camera, fifteen
// level roots with start points, the panels and the head-up display parts.
struct LevelValues {
    // Both clocks are in seconds. The default of 100 outlasts the runs of the tests that leave it
    // alone.
    float totalTime = 100;
    float bombTime = 100;
};

// An empty parent makes a root object.
inline GameObject& make(World& w, const std::string& name, ObjectRef parent = {}, bool active = true) {
    GameObject& o = w.create(name, parent);
    o.setActive(active);
    return o;
}

inline void buildLevel(World& w, LevelValues s) {
    GameObject& bus = make(w, "Bus");
    bus.setTag("PlayerCar");
    // The bus starts held, so a test can see ObjectiveOkClick release it.
    bus.addComponent<Rigidbody>().isKinematic = true;
    auto& controller = bus.addComponent<VehicleController>();
    bus.addComponent<AudioSource>();
    auto& points = bus.addComponent<GetPoints>();
    points.BlastSound = AudioClip{"blast"};
    points.HealthImg = &make(w, "Health").addComponent<Image>();
    points.fuelRefillImg = &make(w, "Fuel").addComponent<Image>();
    // Starts hidden; the bomb test takes the moment it becomes active as the moment of the blast.
    points.BombBlastParticle = make(w, "BombBlastParticle", {}, false).ref();

    GameObject& rcc = make(w, "RCCCamera");
    rcc.addComponent<ChaseCamera>().playerCar = &controller;
    GameObject& cam = make(w, "Cam", make(w, "Pivot", rcc.ref()).ref());
    cam.setTag("MainCamera");
    // Camera and shake both start disabled, so that tests can see the manager enable them, the
    // camera after the intro and the shake at the blast.
    cam.addComponent<Camera>().setEnabled(false);
    cam.addComponent<CameraShake>().setEnabled(false);

    GameObject& m = make(w, "Manager");
    m.addComponent<AudioSource>();
    auto& gp = m.addComponent<GamePlayScript>();
    // The bus sits in slot 1 behind a hidden spare, so the stored Vehicle value of 1 has to be
    // used to find it.
    gp.Vehicles = Array<ObjectRef>{make(w, "Spare", {}, false).ref(), bus.ref()};
    for (int k = 0; k < kLevels; ++k) {
        // Names count from 0 here, so "/Level4" belongs to level index 4, unlike the real scene's
        // names.
        GameObject& root = make(w, "Level" + std::to_string(k), {}, false);
        // Roots lie 100 apart, so each start point is different: level 4 starts at x = 4 * 100 + 1
        // = 401, z = 2, turned 90 degrees.
        root.setPosition({100.0f * static_cast<float>(k), 0, 0});
        GameObject& start = make(w, "Start", root.ref());
        start.setLocalPosition({1, 0, 2});
        start.setLocalEulerAngles({0, 90, 0});
        Levels rec;
        rec.PlayerStartPoint = start.ref();
        gp.Level.push_back(rec);
        // Level and ObjectiveDialogs are filled in step, because one level index picks from both.
        gp.ObjectiveDialogs.push_back(make(w, "Objective" + std::to_string(k), {}, false).ref());
    }
    gp.AllControlls = make(w, "AllControlls").ref();
    gp.youlos = make(w, "YouLose", {}, false).ref();
    gp.congrats = make(w, "Congrats", {}, false).ref();
    gp.pauseDialog = make(w, "Pause", {}, false).ref();
    gp.StartAnimCam = make(w, "StartAnimCam").ref();
    gp.RCCCamera = rcc.ref();
    GameObject& panel = make(w, "StartEnginePanel", {}, false);
    GameObject& icons = make(w, "Icons", panel.ref());
    make(w, "EngineOff", icons.ref());
    make(w, "EngineOn", icons.ref(), false);
    gp.StartEnginePanel = panel.ref();
    gp.StartEngineBtn = &make(w, "StartEngineButton", panel.ref()).addComponent<Button>();
    gp.StartEngineSound = AudioClip{"engine"};
    gp.HornSound = &make(w, "Horn").addComponent<AudioSource>();
    // Each clip's name ends in its own index, which lets the horn test check a clip by number.
    gp.BusHorn = Array<AudioClip>{AudioClip{"horn0"}, AudioClip{"horn1"}, AudioClip{"horn2"}};
    GameObject& loading = make(w, "Loading", {}, false);
    gp.LoadingPanel = loading.ref();
    gp.LoadingSlider = &make(w, "Slider", loading.ref()).addComponent<Slider>();
    gp.LoadingTxt = &make(w, "Percent", loading.ref()).addComponent<Text>();
    gp.TotalTime = s.totalTime;
    gp.BombBlastTime = s.bombTime;
    gp.timeRemaning = &make(w, "TimeText").addComponent<Text>();
    gp.Timebar = make(w, "Timebar", {}, false).ref();
    gp.FuelBar = make(w, "FuelBar", {}, false).ref();
    gp.HealthBar = make(w, "HealthBar", {}, false).ref();
    gp.ScoreBar = make(w, "ScoreBar", {}, false).ref();
    gp.ScoreTxt = &make(w, "ScoreText").addComponent<Text>();
    gp.GiftCountTxt = &make(w, "GiftText").addComponent<Text>();
}

struct GamePlayScriptTest : ::testing::Test {
    // Declared before the world, so it is destroyed after it, and the world can still reach the
    // store while it is torn down.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;
    LevelValues setup;

    void open(int levelIndex) {
        // Both keys are written before the load, since set-up reads them.
        PrefStore::SetInt(Keys::LevelIndex, levelIndex);
        PrefStore::SetInt(Keys::Vehicle, 1);
        // A new world also starts with empty records, so counts of sounds, log lines and load
        // requests begin again with each open.
        t = std::make_unique<TestWorld>();
        for (const char* other : {SceneId::GameOver, SceneId::MainMenu})
            t->world.scenes().registerScene(other, [](World& w) { w.create("Other"); });
        // setup is copied here, so tests must change it before open; a later change doesn't reach
        // this world, even when the scene reloads.
        t->world.scenes().registerScene(SceneId::GamePlay, [s = setup](World& w) { buildLevel(w, s); });
        t->world.scenes().load(SceneId::GamePlay);
        // The first frame has already run when open returns, so a running clock has lost 0.02 s by
        // then.
        t->step();
    }
    GamePlayScript& gp() { return *GamePlayScript::instance; }
    ObjectRef find(const std::string& path) { return t->world.find(path); }
    // Reads the object's own flag: an active child of a hidden panel still counts as shown.
    bool shown(const std::string& path) { return find(path)->activeSelf(); }
    Rigidbody& busBody() { return *find("/Bus")->getComponent<Rigidbody>(); }
    ChaseCamera& chase() { return *find("/RCCCamera")->getComponent<ChaseCamera>(); }
    // Counts requests, not finished loads; the scene changes a little after its request.
    int requests(const std::string& scene) {
        int n = 0;
        for (auto& r : t->world.scenes().requests()) n += r == scene ? 1 : 0;
        return n;
    }
    int plays(const std::string& clip) {
        int n = 0;
        for (auto& p : t->rec.audio.plays) n += p.clip == clip ? 1 : 0;
        return n;
    }
    // Steps 0.02 s frames until `done` holds; the scaled seconds that took (-1: never within `limit`).
    double secondsUntil(const std::function<bool()>& done, double limit = 30) {
        double start = t->world.time().time;
        // A condition that already holds gives 0. The game clock must be running, because under a
        // pause scaled time stands still and the limit is never reached.
        while (!done()) {
            if (t->world.time().time - start > limit) return -1;
            t->step();
        }
        return t->world.time().time - start;
    }
};

} // namespace gameplaytest
