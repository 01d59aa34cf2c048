/*
 * Opens the Parking scene for a chosen level and vehicle and gives the tests short calls for
 * contacts, views and sounds. The constructor sets the static selections first, because the
 * manager takes its level and vehicle from them while the scene is set up; the destructor puts the
 * two indexes back to 0 so that they don't leak into later tests. The scene itself comes from one
 * static build function that depends on the world alone, so loading Parking again can build it
 * afresh.
 */
#pragma once
// A small "Parking" scene built in code: the manager with its panels and hearts,
// three levels (start point, intro camera, goal marker with its "complet" volume),
// two vehicles with their contact scripts, an obstacle and an untagged volume.

#include "modes/ModeSceneKit.h"

#include "frontend/Levels2_Lumbrix.h"
#include "modes/parking/GamePlay_Lumbrix.h"
#include "modes/parking/Player_Lumbrix.h"
#include "state/PrefKeys.h"
#include "state/SceneId.h"

namespace parkingtest {

using modetest::make;

// These counts size the loops in build and the checks in the manager tests. Valid indexes are 0 to
// 2 for levels and 0 to 1 for vehicles.
constexpr int kLevels = 3;
constexpr int kVehicles = 2;

class ParkingWorld : public modetest::ModeWorld {
public:
    // `analytics` replaces the recording one when given (it must outlive the world).
    ParkingWorld(int level, int vehicle, cw::AnalyticsService* analytics = nullptr) {
        Levels2_Lumbrix::LevelNo1 = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        // Starting from a scheme other than Wheel lets a test see that set-up selects Wheel.
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
        // The two extra scenes are where the manager goes after the last level and from its home
        // button.
        open(SceneId::Parking, build, {SceneId::MainMenu, SceneId::Splash_LOdings2}, analytics);
        enterScene(SceneId::Parking);
    }
    ~ParkingWorld() {
        Levels2_Lumbrix::LevelNo1 = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }

    // The static is read on each call, so after a scene load this reaches the manager registered
    // then; a reference kept from before the load does not follow.
    GamePlay_Lumbrix& gp() { return *GamePlay_Lumbrix::instance_parking; }
    bool interiorShown() { return vehicle()->find("Interior")->activeSelf(); }
    bool engineRunning() { return vehicle()->getComponent<cw::VehicleController>()->engineRunning; }
    // Knocks a grace apart, so each takes a heart.
    void knock() {
        hit();
        run(Player_Lumbrix::kKnockGrace + 0.1);
    }
    // This declaration hides the base class's hit for calls through ParkingWorld, hence the
    // qualified call, and makes the obstacle the default target.
    void hit(const std::string& what = "/Obstacle") { ModeWorld::hit(what); }
    int emojiPlays() const {
        int n = 0;
        // Matches the clip name that build gives the Emoji source, so the two strings must stay
        // equal.
        for (auto& p : rec.audio.plays) n += (p.clip == "emoji");
        return n;
    }

private:

    static void build(cw::World& w) {
        cw::GameObject& canvas = make(w, "Canvas");
        auto ui = [&](const char* name, bool active) { return make(w, name, canvas.ref(), active).ref(); };
        cw::GameObject& m = make(w, "Manager");
        auto& gp = m.addComponent<GamePlay_Lumbrix>();
        gp.Ui = ui("Ui", false);
        gp.gas = ui("Gas", true);
        gp.brack = ui("Brake", true);
        gp.Youloss = ui("Youloss", false);
        gp.RCCanbves = ui("RCCanvas", false);
        gp.congrates = ui("Congrates", false);
        gp.loding = ui("Loading", false);
        // The push order fixes the indexes: fail is 0, pause is 1 and complete is 2.
        for (const char* p : {"FailPanel", "PausePanel", "CompletePanel"}) gp.panels.push_back(ui(p, false));
        gp.TotalCoins = &make(w, "TotalCoins", canvas.ref()).addComponent<cw::Text>();
        gp.Heart1 = ui("Heart1", true);
        gp.Heart2 = ui("Heart2", true);
        gp.Heart3 = ui("Heart3", true);
        gp.enggen_btn = ui("EngineButton", false);
        cw::GameObject& emoji = make(w, "Emoji");
        emoji.addComponent<cw::AudioSource>().clip = cw::AudioClip{"emoji"};
        gp.EMoJI = emoji.getComponent<cw::AudioSource>();
        gp.RccCam = make(w, "RccCam").ref();
        cw::ObjectRef endcam = make(w, "EndCam", {}, false).ref();

        for (int k = 0; k < kLevels; ++k) {
            cw::GameObject& root = make(w, "Level" + std::to_string(k), {}, false);
            cw::GameObject& start = make(w, "Start", root.ref());
            // Each level gets its own place and heading, none at the origin: level 2 starts at x =
            // 300 with a yaw of 90 degrees. A vehicle left unplaced or sent to another level's
            // start therefore fails the position check.
            start.setPosition({100.0f * static_cast<float>(k + 1), 0, 5});
            start.setEulerAngles({0, 30.0f * static_cast<float>(k + 1), 0});
            gp.levelstwo.push_back(root.ref());
            gp.Starpos.push_back(start.ref());
            gp.starCams.push_back(make(w, "StarCam", root.ref()).ref());
            cw::GameObject& last = make(w, "LastPoint", root.ref());
            cw::GameObject& goal = make(w, "Goal", last.ref());
            goal.setTag("complet");
            goal.addComponent<cw::BoxCollider>().isTrigger = true;
            gp.lastpoint.push_back(last.ref());
        }
        for (int v = 0; v < kVehicles; ++v) {
            // Vehicles start inactive, so the one left showing is the manager's choice. Index v
            // must mean the same car in Players, bushmeshh and interiour, which is why all three
            // are filled in this loop.
            cw::GameObject& car = make(w, "Vehicle" + std::to_string(v), {}, false);
            car.addComponent<cw::Rigidbody>().drag = 0.01f;
            car.addComponent<cw::BoxCollider>();
            car.addComponent<cw::VehicleController>();  // engine off, as the scene has it
            auto& pl = car.addComponent<Player_Lumbrix>();
            pl.game = &gp;
            pl.endcam = endcam;
            cw::GameObject& body = make(w, "Body", car.ref());
            body.addComponent<cw::MeshRenderer>();
            gp.Players.push_back(car.ref());
            gp.bushmeshh.push_back(body.ref());
            gp.interiour.push_back(make(w, "Interior", car.ref(), false).ref());
        }
        cw::GameObject& obstacle = make(w, "Obstacle");
        obstacle.setTag("parkingfail");
        obstacle.addComponent<cw::BoxCollider>();
        make(w, "Wall").addComponent<cw::BoxCollider>();
        cw::GameObject& other = make(w, "OtherVolume");
        // The tag is neither "parkingfail" nor "complet", so entering this volume tests that being
        // a trigger is not enough.
        other.setTag("parking");
        other.addComponent<cw::BoxCollider>().isTrigger = true;
    }
};

} // namespace parkingtest
