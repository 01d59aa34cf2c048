/*
 * Builds a city scene small enough to reason about and enters it, so a test can begin with a
 * contact. The constructor sets the static level and vehicle choices, lets the test prepare the
 * store, then registers and loads the scene; build() runs at that load and wires the manager, the
 * vehicles' scripts and the tagged volumes together. Objects are found by path and lists by index,
 * so names and creation order are both part of what the tests rely on. The statics are shared by
 * the process, so one CityWorld should be alive at a time.
 */
#pragma once
// A small "Citymode" scene built in code: the manager with its overlays and panels,
// five levels (root with a three-leg path, start and mid poses), two vehicles with
// their contact scripts, cameras and body meshes, the stop-alignment script, and
// one volume per contact tag (children 0 marker, 1 effect, 2 stop scene, 3 extra).

#include "modes/ModeSceneKit.h"

#include "frontend/LevelSelection.h"
#include "frontend/Levels4_Lumbrix.h"
#include "frontend/TATARGETPOINTRGET.h"
#include "modes/city/GMcity.h"
#include "modes/city/playermode2.h"
#include "state/PrefKeys.h"
#include "state/SceneId.h"
#include "world/passengerpath.h"

namespace citytest {

using modetest::make;
using modetest::textOn;

// Sizes the level roots, the poses, the instructions and the passenger groups alike; kLevelTime
// needs as many entries to match.
constexpr int kLevels = 5;
constexpr int kVehicles = 2;
// Indexed by LevelSelection.levelNO.
constexpr float kLevelTime[] = {120, 3, 100, 150, 200};

// Each string serves as both the tag and the name of its volume, so "coin" is found at
// "/Volumes/coin". A new entry here is enough to get another volume.
inline const char* const kVolumeTags[] = {"fail", "carwash", "Mpick", "npick", "mdROP", "l_4gam",
                                          "PALACEGATE", "gift", "diamond", "coin", "heart",
                                          "LFuel", "L_3FF", "levl02", "l_3"};

class CityWorld : public modetest::ModeWorld {
public:
    // `prepare` runs on the store before the scene is built.
    explicit CityWorld(int level, int vehicle = 0, int levelNO = 0, std::function<void()> prepare = {}) {
        // The choices are made before the load because the scene's scripts start from them.
        // `prepare` can already use the store, which the base class has created by then.
        Levels4_Lumbrix::LevelNo4 = level;
        LevelSelection::levelNO = levelNO;
        VehicleSelection_Lumbrix::_index = vehicle;
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
        if (prepare) prepare();
        open(SceneId::Citymode, build, {SceneId::MainMenu, SceneId::Splash_LOdings2});
        enterScene(SceneId::Citymode);
    }
    // Clears the choices for the next test in this process.
    ~CityWorld() {
        Levels4_Lumbrix::LevelNo4 = 0;
        LevelSelection::levelNO = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }

    GMcity& gm() { return *find("/Manager")->getComponent<GMcity>(); }
    // Valid once the scene has been entered, as it goes through the instance the script registers;
    // it reaches the driven vehicle's script, not the idle one's.
    playermode2& pm() { return *playermode2::instance; }
    bool aligning() { return TATARGETPOINTRGET::instance->_call; }
    int cash() { return PrefStore::GetInt(Keys::TotalCash); }
    // Hides the base class's enter(), which sends the contact whatever state the volume is in.
    // Here a hidden volume or a disabled collider gives false and sends nothing.
    bool enter(const std::string& volume) { return enterLive(volume); }
    // Counts the analytics lines of the level now selected, so a completion reported under another
    // level number is not counted.
    int completions() const { return rec.analytics.count("completed_city level_no=" + std::to_string(Levels4_Lumbrix::LevelNo4)); }

private:

    // Static, so it can be handed to open() as a plain function of the world; it does not touch
    // the fixture's members.
    static void build(cw::World& w) {
        cw::GameObject& m = make(w, "Manager");
        auto& gm = m.addComponent<GMcity>();
        cw::GameObject& canvas = make(w, "Canvas");
        // Makes an object under the canvas and returns a reference to it, so that the tests find
        // it at "/Canvas/<name>".
        auto ui = [&](const char* name, bool active) { return make(w, name, canvas.ref(), active).ref(); };
        // The overlays start hidden, so one that a test sees shown was shown by the code under
        // test.
        gm.uimain = ui("Uimain", false);
        gm.LoadingL = ui("LoadingL", false);
        gm.FADE = ui("FADE", false);
        gm.fade2 = ui("fade2", false);
        gm.lossss = ui("lossss", false);
        gm.enignstratbtn = ui("EngineButton", false);
        gm.Triger02 = make(w, "Triger02", {}, false).ref();
        gm.l_2scn = make(w, "l_2scn").ref();
        gm.arow02 = make(w, "arow02", {}, false).ref();
        gm.imageblackfuel = ui("imageblackfuel", true);
        gm.UI = ui("UI", false);
        gm.lowfuelimage = ui("lowfuelimage", false);
        gm.FUELMAIN = ui("FUELMAIN", false);
        gm.full_panal.push_back(make(w, "FullPanel", gm.FUELMAIN, true).ref());
        // The order gives each panel its index in the manager's list: pause 0, complete 1, failed
        // 2. Swapping two names would open the wrong panel under a right-looking path.
        for (const char* p : {"PausePanel", "CompletePanel", "FailedPanel"}) gm.panels.push_back(ui(p, false));
        for (const char* p : {"WheelOn", "TiltOn", "ButtonsOn"}) gm.active_png.push_back(ui(p, false));
        for (int k = 0; k < kLevels; ++k) gm.instruction.push_back(ui(("Instruction" + std::to_string(k)).c_str(), true));
        gm.timer = textOn(w, "Timer", canvas.ref());
        gm.EarningTxt = textOn(w, "Earning", canvas.ref());
        gm.MenuProfileImage = &make(w, "Avatar", canvas.ref()).addComponent<cw::Image>();
        for (const char* s : {"pic0", "pic1", "pic2"}) gm.Picture.push_back(cw::Sprite{s});
        gm.l_1cam = make(w, "l_1cam").ref();
        gm.rcccamera = make(w, "rcccamera").ref();
        gm.panchercamera = make(w, "panchercamera", {}, false).ref();
        gm.l_3scn = make(w, "l_3scn", {}, false).ref();
        gm.washmac = make(w, "washmac", {}, false).ref();
        gm.washmacidle = make(w, "washmacidle").ref();
        gm.leve2_end_point = make(w, "leve2_end_point", {}, false).ref();
        cw::GameObject& endBus = make(w, "lev1_end_bus");
        auto& walk = endBus.addComponent<passengerpath>();
        // Disabled so that the bus stands still until the end scene sets it going. Its waypoint
        // lies along z alone, so progress can be read from that one coordinate.
        walk.setEnabled(false);
        walk.walingSpeed = 5;
        walk.Distance = 0.1f;
        walk.start_point = make(w, "EndBusStart").ref();
        cw::GameObject& wp = make(w, "EndBusPoint");
        wp.setPosition({0, 0, 50});
        walk.Way.push_back(wp.ref());
        gm.lev1_end_bus = endBus.ref();
        for (const char* g : {"GATE01", "GATE02"}) {
            auto& a = make(w, g).addComponent<cw::Animator>();
            // Starts disabled, so that the palace gate contact has something to change. The choice
            // below yields the member itself, which is why it can be assigned to.
            a.setEnabled(false);
            (std::string(g) == "GATE01" ? gm.GATE01 : gm.GATE02) = &a;
        }
        auto& music = make(w, "Music").addComponent<cw::AudioSource>();
        music.clip = cw::AudioClip{"track0"};
        music.play();
        gm.musicplay = &music;
        for (const char* c : {"track0", "track1", "track2"}) gm.audios.push_back(cw::AudioClip{c});
        gm.horn = &make(w, "Horn").addComponent<cw::AudioSource>();
        for (const char* c : {"horn0", "horn1"}) gm.hornclip.push_back(cw::AudioClip{c});
        for (float t : kLevelTime) gm.levelTime.push_back(t);

        cw::GameObject& starts = make(w, "StartPos");
        cw::GameObject& mids = make(w, "MidPos");
        gm.startpos = starts.ref();
        gm.mid_pss = mids.ref();
        for (int k = 0; k < kLevels; ++k) {
            // Spreads the poses so that no two levels share one. For level 2 the factor is 3:
            // start at x 300 turned by 90 degrees, middle at x -150 turned by 30.
            const float f = static_cast<float>(k + 1);
            cw::GameObject& root = make(w, "Level" + std::to_string(k), {}, false);
            cw::GameObject& path = make(w, "Path", root.ref());
            // Only the first leg is shown at the start; the stops then move the route on by hiding
            // one leg and showing another.
            for (int leg = 0; leg < 3; ++leg) make(w, "Leg" + std::to_string(leg), path.ref(), leg == 0);
            gm.levels.push_back(root.ref());
            cw::GameObject& s = make(w, "Start" + std::to_string(k), starts.ref());
            s.setPosition({100 * f, 0, 5});
            s.setEulerAngles({0, 30 * f, 0});
            cw::GameObject& mid = make(w, "Mid" + std::to_string(k), mids.ref());
            mid.setPosition({-50 * f, 0, 7});
            mid.setEulerAngles({0, 10 * f, 0});
        }

        cw::ObjectRef target = make(w, "AlignTarget").ref();
        auto& align = make(w, "Align").addComponent<TATARGETPOINTRGET>();
        align.GM = &gm;
        align.pos = target;

        cw::GameObject& popups = make(w, "Popups", canvas.ref());
        cw::ObjectRef gift = make(w, "Gift", popups.ref(), false).ref();
        cw::ObjectRef diamond = make(w, "Diamond", popups.ref(), false).ref();
        cw::ObjectRef coin = make(w, "Coin", popups.ref(), false).ref();
        cw::ObjectRef heart = make(w, "Heart", popups.ref(), false).ref();
        cw::Ref<cw::Text> earn = textOn(w, "EarnCoin", canvas.ref(), false);
        cw::Ref<cw::Text> total = textOn(w, "TotalCoin", canvas.ref(), false);
        cw::GameObject& notes = make(w, "Notes", canvas.ref());
        cw::GameObject& groups = make(w, "Groups");
        // Pick and drop groups alternate under one parent, so their order must not change: the
        // vehicles below take child 2k as the pick-up and 2k + 1 as the drop. For level 3 those
        // are children 6 and 7.
        for (int k = 0; k < kLevels; ++k) {
            make(w, "Pick" + std::to_string(k), groups.ref(), false);
            make(w, "Drop" + std::to_string(k), groups.ref(), false);
        }
        for (int k = 0; k < 5; ++k) make(w, "Note" + std::to_string(k), notes.ref(), false);
        cw::ObjectRef character = make(w, "Character", {}, false).ref();
        auto& crash = make(w, "CrashSound").addComponent<cw::AudioSource>();
        cw::ObjectRef dorr = make(w, "LeveDoor").ref();

        for (int v = 0; v < kVehicles; ++v) {
            // Both vehicles are built hidden, so the one that appears is the one the scene code
            // has chosen.
            cw::GameObject& car = make(w, "Vehicle" + std::to_string(v), {}, false);
            // A starting drag that none of the tests expects, so a check for 0, 0.1, 8, 10 or 50
            // cannot pass on an untouched body.
            car.addComponent<cw::Rigidbody>().drag = 0.01f;
            car.addComponent<cw::BoxCollider>();
            car.addComponent<cw::VehicleController>();
            auto& doors = car.addComponent<cw::Animator>();
            cw::GameObject& mesh = make(w, "Body", car.ref());
            mesh.addComponent<cw::MeshRenderer>();
            make(w, "Riders", car.ref());
            // The vehicle and its mesh go into their lists in the same pass, so one index fits
            // both.
            gm.player.push_back(car.ref());
            gm.plyar_mesh.push_back(mesh.ref());
            auto& pm = car.addComponent<playermode2>();
            pm.GM = &gm;
            for (int c = 0; c < 3; ++c) pm.buscam.push_back(make(w, "Cam" + std::to_string(c), car.ref(), c == 0).ref());
            for (int k = 0; k < kLevels; ++k) {
                // Undoes the alternating order of the groups, so that both lists are indexed by
                // level.
                pm.PASNGERPICK.push_back(groups.child(2 * k));
                pm.DROPPASNGER.push_back(groups.child(2 * k + 1));
            }
            for (int k = 0; k < 5; ++k) pm.Note.push_back(notes.child(k));
            for (int d = 0; d < kVehicles; ++d)
                if (v == 0) make(w, "Dummy" + std::to_string(d), {}, false);
            pm.CHARACTER = character;
            pm.screenGift = gift;
            pm.screenDiamond = diamond;
            pm.screenCoin = coin;
            pm.screenHeart = heart;
            pm.randomSound = &crash;
            for (const char* c : {"crash0", "crash1"}) pm.audioSources.push_back(cw::AudioClip{c});
            // The car wash test counts on this number: two washes bring the balance to 240.
            pm.coinsCount = 120;
            pm.EARNCOIN = earn;
            pm.TOTALCOIN = total;
            pm.dooranimator = &doors;
            pm.leve_2_dorr = dorr;
        }
        for (int v = 0; v < kVehicles; ++v)
            for (int d = 0; d < kVehicles; ++d)
                gm.player[v]->getComponent<playermode2>()->DUMMYS.push_back(w.find("/Dummy" + std::to_string(d)));

        // The "Extra" children start hidden, so the npick test can see in which levels the stop
        // shows them.
        modetest::tagVolumes(w, kVolumeTags, false);
    }
};

} // namespace citytest
