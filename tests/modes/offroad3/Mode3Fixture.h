/*
 * Builds a small driving scene for one level and one vehicle and gives tests short ways to act on
 * it and read it. The constructor writes the static choices, lets the test adjust them, then opens
 * the scene with build as its builder and enters it. build makes the manager first, then the
 * shared groups, notes and texts, and last the vehicles, because each vehicle's script takes
 * references to what came before. Most accessors look objects up by name on every call, so the
 * names given in build are a contract with the tests.
 */
#pragma once
// A small "Gameplay_mode3" scene built in code: the manager with its overlays, panels,
// cameras and terrain objects, eight levels (root, start, passenger-stop and end
// poses), four vehicles with contact script, bus cameras, door and body mesh, and one
// volume per contact tag (children 0 marker, 1 effect, 2 stop scene, 3 extra, and a
// cut-scene camera as child 0 where the tag uses one).

#include "modes/ModeSceneKit.h"

#include "frontend/Levels3_Lumbrix.h"
#include "modes/offroad3/Gameplay3_Lumbrix.h"
#include "modes/offroad3/Playermode3_Lumbrix.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/SceneId.h"

namespace mode3test {

using modetest::make;

// Sizes the pose lists, the Level and Instruction lists and the pickup groups alike, so a level
// from 0 to 7 is a valid index into each of them.
constexpr int kLevels = 8;
constexpr int kVehicles = 4;

// enter and leave append one of these strings to "/Volumes/", so a test must spell the tag exactly
// as it stands here.
inline const char* const kVolumeTags[] = {"Fail", "1sttrigger", "dropp", "filling", "comp", "l__9", "L2DUST",
                                          "L2CAMEND", "L4endcam", "l_6anim", "gift", "diamond", "coin", "heart",
                                          "L__8CAM", "vilage", "l_10cam", "tenlevel", "fuel"};

// Runs in step with the slots array in build: the name at position i is created and stored in slot
// i. Insert, remove or reorder in both places together, since nothing compares their lengths and
// one name too many would write past the end of slots.
inline const char* const kManagerObjects[] = {
    "doorclosebtn", "ui", "dropdoorclosebtn", "fade", "imagefilling", "rcccam", "L2CAM", "cam_6", "LoadingL",
    "lossimage", "l8fade", "l8sound", "l81st", "l82nd", "POPULATIONL8", "FADESHUTTER", "L8CAM", "l__9cam", "l9",
    "caml101", "cam102", "INFO", "startbtnnn", "skipbtn", "EXTRAL_8", "maintexture", "deserttexture",
    "terraintexture", "rockterrain", "rocktern2", "snowpart", "fuelpanel", "cows"};

class Mode3World : public modetest::ModeWorld {
public:

    // `prepare` runs on the store and services before the scene is built.
    explicit Mode3World(int level, int vehicle = 0, std::function<void(Mode3World&)> prepare = {}) {
        // The statics are written before the scene is opened so that the manager's set-up finds
        // the chosen level and vehicle. Buttons is a deliberate starting scheme: set-up switches
        // to Wheel, and the tests can see that change.
        Levels3_Lumbrix::LevelNo1 = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
        // Runs after the defaults above, so it may override them. The test for an empty function
        // is needed because calling an empty std::function throws.
        if (prepare) prepare(*this);
        open(SceneId::Gameplay_mode3, build, {SceneId::MainMenu, SceneId::Splash_LOdings2, SceneId::Privicypanel});
        enterScene(SceneId::Gameplay_mode3);
    }
    // Statics outlive the world, so without this reset a flag raised by one test would still be up
    // in the next. The control scheme is not reset here because the constructor sets it each time.
    ~Mode3World() {
        Levels3_Lumbrix::LevelNo1 = 0;
        VehicleSelection_Lumbrix::_index = 0;
        Gameplay3_Lumbrix::gameplaytogarage = false;
        Gameplay3_Lumbrix::gameplaytoMOODSSELECTION = false;
    }

    // Looks the manager up afresh on each call. Do not keep the reference across a scene load,
    // which builds a new manager.
    Gameplay3_Lumbrix& gm() { return *find("/Manager")->getComponent<Gameplay3_Lumbrix>(); }
    Playermode3_Lumbrix& pm() { return *vehicle()->getComponent<Playermode3_Lumbrix>(); }
    bool busCam(int k) { return vehicle()->find("BusCam" + std::to_string(k))->activeSelf(); }
    // Reads the animator on the Door child, while innerDoorOpen reads the one on the vehicle
    // itself. Both use the same flag name, so the two doors can be checked apart.
    bool doorOpen() { return vehicle()->find("Door")->getComponent<cw::Animator>()->getBool("Door_Opner"); }
    bool innerDoorOpen() { return vehicle()->getComponent<cw::Animator>()->getBool("Door_Opner"); }
    int key(const std::string& k) { return PrefStore::GetInt(k); }
    bool enter(const std::string& tag) { return enterLive("/Volumes/" + tag); }
    // The ModeWorld:: prefix is essential: this method hides the base one, and an unqualified call
    // would call itself without end.
    void leave(const std::string& tag) { ModeWorld::leave("/Volumes/" + tag); }
    // The constructor's own entry counts as one load, so a world that was never reloaded gives 1 -
    // 1 = 0.
    int reloads() const { return loads(SceneId::Gameplay_mode3) - 1; }

    // Pose n of a pose list sits at x = base * (n + 1) with yaw 10 * (n + 1).
    static constexpr float kStartX = 100, kMidX = -50, kEndX = 300;

private:
    // The order of creation is the order of the children, so child n is the pose for level n. For
    // level 3 in the Start list f is 4, which gives x = 400 and yaw 40; the same level in the End
    // list gives x = 1200.
    static cw::ObjectRef poses(cw::World& w, const std::string& name, float base) {
        cw::GameObject& list = make(w, name);
        for (int k = 0; k < kLevels; ++k) {
            const float f = static_cast<float>(k + 1);
            cw::GameObject& p = make(w, name + std::to_string(k), list.ref());
            p.setPosition({base * f, 0, 5});
            p.setEulerAngles({0, 10 * f, 0});
        }
        return list.ref();
    }

    static void build(cw::World& w) {
        cw::GameObject& m = make(w, "Manager");
        auto& gm = m.addComponent<Gameplay3_Lumbrix>();
        // Pointers to the manager's fields, in the order of kManagerObjects.
        cw::ObjectRef* slots[] = {
            &gm.doorclosebtn, &gm.ui, &gm.dropdoorclosebtn, &gm.fade, &gm.imagefilling, &gm.rcccam, &gm.L2CAM,
            &gm.cam_6, &gm.LoadingL, &gm.lossimage, &gm.l8fade, &gm.l8sound, &gm.l81st, &gm.l82nd,
            &gm.POPULATIONL8, &gm.FADESHUTTER, &gm.L8CAM, &gm.l__9cam, &gm.l9, &gm.caml101, &gm.cam102, &gm.INFO,
            &gm.startbtnnn, &gm.skipbtn, &gm.EXTRAL_8, &gm.maintexture, &gm.deserttexture, &gm.terraintexture,
            &gm.rockterrain, &gm.rocktern2, &gm.snowpart, &gm.fuelpanel, &gm.cows};
        int i = 0;
        for (const char* name : kManagerObjects) {
            const std::string n = name;
            // The start button, the vehicle camera, the driving overlay and the first scenery show at start.
            const bool active = n == "startbtnnn" || n == "rcccam" || n == "ui" || n == "l81st";
            *slots[i++] = make(w, n, {}, active).ref();
        }
        for (const char* p : {"PausePanel", "FailedPanel", "CompletePanel"}) gm.panels.push_back(make(w, p, {}, false).ref());
        for (const char* p : {"ButtonsOn", "TiltOn", "WheelOn"})
            gm.controal_select_img.push_back(make(w, p, {}, false).ref());
        gm.particls.push_back(make(w, "Celebration", {}, false).ref());
        for (int k = 0; k < 6; ++k) gm.l_8cams.push_back(make(w, "L8Cam" + std::to_string(k), {}, false).ref());
        // Built visible, unlike the cameras above, so that a test can see them being closed.
        for (int k = 0; k < 3; ++k) gm.camskip.push_back(make(w, "SkipCam" + std::to_string(k), {}, true).ref());
        for (int k = 0; k < kLevels; ++k) {
            gm.Level.push_back(make(w, "Level" + std::to_string(k), {}, false).ref());
            gm.Instruction.push_back(make(w, "Instruction" + std::to_string(k), {}, false).ref());
        }
        gm.startPositins = poses(w, "Start", kStartX);
        gm.midd_postion = poses(w, "Mid", kMidX);
        gm.end_position = poses(w, "End", kEndX);
        for (const char* a : {"TREEL2", "TREEL03", "FUELimagebar"}) {
            auto& anim = make(w, a).addComponent<cw::Animator>();
            // The two TREEL animators start disabled and the fuel bar's starts enabled. The
            // conditional below picks the field itself, so the assignment lands in the matching
            // member.
            anim.setEnabled(std::string(a) == "FUELimagebar");
            (std::string(a) == "TREEL2" ? gm.TREEL2 : std::string(a) == "TREEL03" ? gm.TREEL03 : gm.FUELimagebar) = &anim;
        }
        gm.mycamera = &make(w, "MyCamera").addComponent<cw::Camera>();
        gm.horn = &make(w, "Horn").addComponent<cw::AudioSource>();
        for (const char* c : {"horn0", "horn1"}) gm.hornclip.push_back(cw::AudioClip{c});
        gm.skysnow = cw::Material{"skysnow"};
        gm.TotalCoins = &make(w, "TotalCoins").addComponent<cw::Text>();

        cw::GameObject& groups = make(w, "Groups");
        // Pick and Drop alternate under one parent: level k has its Pick at child 2k and its Drop
        // at 2k + 1, so level 3 uses children 6 and 7. The vehicle loop below relies on this
        // order.
        for (int k = 0; k < kLevels; ++k) {
            make(w, "Pick" + std::to_string(k), groups.ref(), false);
            make(w, "Drop" + std::to_string(k), groups.ref(), false);
        }
        cw::GameObject& notes = make(w, "Notes");
        for (int k = 0; k < 5; ++k) make(w, "Note" + std::to_string(k), notes.ref(), false);
        auto text = [&](const char* name) { return cw::Ref<cw::Text>(&make(w, name).addComponent<cw::Text>()); };
        cw::Ref<cw::Text> coins = text("Coins"), earn = text("EarnCoin"), total = text("TotalCoin");
        cw::Ref<cw::Text> failEarn = text("FailEarn"), failTotal = text("FailTotal");
        // A marker text that lets the failure test prove these two labels were left untouched.
        failEarn->text = "scene";
        failTotal->text = "scene";

        for (int v = 0; v < kVehicles; ++v) {
            // Hidden until set-up shows the chosen one, so the script's references are filled in
            // before the vehicle first becomes active.
            cw::GameObject& car = make(w, "Vehicle" + std::to_string(v), {}, false);
            // The same drag that the manager test expects back after own().
            car.addComponent<cw::Rigidbody>().drag = 0.01f;
            car.addComponent<cw::BoxCollider>();
            car.addComponent<cw::VehicleController>();
            auto& inner = car.addComponent<cw::Animator>();
            cw::GameObject& body = make(w, "Body", car.ref());
            body.addComponent<cw::MeshRenderer>();
            cw::GameObject& door = make(w, "Door", car.ref());
            door.addComponent<cw::Animator>();
            gm.player.push_back(car.ref());
            gm.plyar_mesh.push_back(body.ref());
            gm.defaltsped.push_back(make(w, "Default" + std::to_string(v), {}, false).ref());
            gm.Speedbost.push_back(make(w, "Boost" + std::to_string(v), {}, false).ref());
            auto& pm = car.addComponent<Playermode3_Lumbrix>();
            pm.game = &gm;
            for (int c = 0; c < 3; ++c) pm.buscam.push_back(make(w, "BusCam" + std::to_string(c), car.ref(), c == 0).ref());
            for (int k = 0; k < kLevels; ++k) {
                pm.PICKPASNGER.push_back(groups.child(2 * k));
                pm.Droppasnger.push_back(groups.child(2 * k + 1));
            }
            for (int k = 0; k < 5; ++k) pm.Note.push_back(notes.child(k));
            pm.Door = door.ref();
            pm.dooranimator = &inner;
            pm.Coins = coins;
            pm.earncoin = earn;
            pm.totalcoin = total;
            pm.failearn = failEarn;
            pm.failtotalcoin = failTotal;
            // The manager's own reference goes to vehicle 0 whichever vehicle the test chose,
            // while pm.game is set on all four.
            if (v == 0) gm.game = &pm;
        }

        modetest::tagVolumes(w, kVolumeTags, true);
    }
};

} // namespace mode3test
