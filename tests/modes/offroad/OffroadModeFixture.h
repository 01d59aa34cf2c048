/*
 * Builds the scene for the off-road tests and wraps it in a world object that a test drives
 * through buttons, volume contacts and simulated time. OffroadWorld first sets the static level
 * and vehicle choice, then registers build() as the scene's content, then loads it, so whatever
 * the manager reads at start-up must be in place before that load. Tests look objects up by path,
 * which makes the names and parents given in build() part of the contract. The destructor clears
 * the static choices so that one test does not steer the next.
 */
#pragma once
// A small "Gameplay" scene built in code: the off-road manager with its panels,
// cameras and overlays, twelve levels (root, start pose, instruction and ads panel,
// passengers), two vehicles with their contact scripts, and tagged volumes.

#include "modes/ModeSceneKit.h"

#include "frontend/LevelSelection.h"
#include "modes/offroad/Gameplay.h"
#include "modes/offroad/Player.h"
#include "state/PrefKeys.h"
#include "state/SceneId.h"

namespace offroadtest {

using modetest::make;
using modetest::part;

// Level numbers run from 0 to 11. Tests use kLevels - 1 as the last level, so the per-level lists
// in build() must keep this length.
constexpr int kLevels = 12;
constexpr int kVehicles = 2;

class OffroadWorld : public modetest::ModeWorld {
public:
    // `before` runs after the scene is registered and before it loads.
    template <class F>
    OffroadWorld(int level, int vehicle, F before) {
        // The choice has to be set before enterScene(), since the manager places the vehicle and
        // picks the level while the scene starts. `before` sits between the two, so stored
        // preferences, memory size or open banners are already there for that start-up code.
        setUp(level, vehicle);
        before(*this);
        enterScene(SceneId::Gameplay);
    }
    OffroadWorld(int level, int vehicle) {
        setUp(level, vehicle);
        enterScene(SceneId::Gameplay);
    }
    // These are static members and outlive the world. A test that presses the garage button leaves
    // gameplaytogarage true, for example, and a test with another fixture could otherwise start
    // with it.
    ~OffroadWorld() {
        LevelSelection::levelNO = 0;
        VehicleSelection_Lumbrix::_index = 0;
        Gameplay::gameplaytogarage = false;
        Gameplay::gameplaytoMOODSSELECTION = false;
    }

    // Looked up on each call, so the reference is current after a scene reload. Do not keep one
    // across a reload.
    Gameplay& gm() { return *find("/Manager")->getComponent<Gameplay>(); }
    Player& pl() { return *vehicle()->getComponent<Player>(); }
    bool self(const std::string& path) { return find(path)->activeSelf(); }
    // Tells whether a volume can still be triggered: a used-up one has its collider disabled while
    // its object stays in the scene.
    bool live(const std::string& volume) { return find(volume)->getComponent<cw::BoxCollider>()->enabled(); }
    // Shows the vehicle as the walk-in intro would (levels 0 and 4 start it hidden).
    void showVehicle() {
        vehicle()->setActive(true);
        // Gives the vehicle's scripts a frame to start before the test goes on.
        step();
    }
    void exit(const std::string& volume) { leave(volume); }

private:
    void setUp(int level, int vehicle) {
        LevelSelection::levelNO = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        Gameplay::gameplaytogarage = false;
        Gameplay::gameplaytoMOODSSELECTION = false;
        // The destructor does not restore the control scheme. Setting it here keeps a
        // controlchange() in one test from reaching the next off-road world.
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
        // The leave buttons end in Privicypanel or Loading, and the tests check which one became
        // active, so both must be known here.
        open(SceneId::Gameplay, build, {SceneId::Privicypanel, SceneId::Loading});
    }

    // Static, with everything taken from `w`, so it does not depend on the fixture's state. Canvas
    // and manager come first because later objects are parented to them.
    static void build(cw::World& w) {
        cw::GameObject& canvas = make(w, "Canvas");
        // ui() parents to the canvas and obj() to nothing, so a name is found as /Canvas/X or as
        // /X. Both hide the object unless told otherwise.
        auto ui = [&](const std::string& name, bool active = false) { return make(w, name, canvas.ref(), active).ref(); };
        auto obj = [&](const std::string& name, bool active = false) { return make(w, name, {}, active).ref(); };
        cw::GameObject& m = make(w, "Manager");
        auto& g = m.addComponent<Gameplay>();
        for (const char* p : {"PausePanel", "FailedPanel", "CompletePanel"}) g.panels.push_back(ui(p));
        g.particls.push_back(obj("Celebration"));
        for (int k = 0; k < 6; ++k) g.l_8cams.push_back(obj("L8Cam" + std::to_string(k)));
        // Shown from the start, so that a test can see skip() hide them.
        for (int k = 0; k < 3; ++k) g.camskip.push_back(obj("SkipCam" + std::to_string(k), true));
        g.ui = ui("Ui", true);
        cw::GameObject& rcc = make(w, "RccCam");
        rcc.addComponent<cw::ChaseCamera>();
        g.rcccam = rcc.ref();
        g.INFO = ui("Info");
        g.startbtnnn = ui("StartButton", true);
        g.skipbtn = ui("SkipButton");
        g.LoadingL = ui("Loading");
        g.lossimage = ui("Loss");
        g.fade = ui("Fade");
        g.fuelpanel = ui("FuelPanel");
        g.musicstopbtn = ui("MusicStop");
        g.musicplaybtn = ui("MusicPlay", true);
        g.l8fade = ui("L8Fade");
        g.l8sound = obj("L8Sound");
        g.l81st = obj("L8First", true);
        g.l82nd = obj("L8Second");
        g.POPULATIONL8 = obj("Population");
        g.EXTRAL_8 = obj("Extra");
        g.FADESHUTTER = ui("Shutter");
        g.doorclosebtn = ui("DoorClose");
        g.dropdoorclosebtn = ui("DropDoorClose");
        g.imagefilling = ui("Filling");
        // Fills the fields through pointers to members. Writing std::pair on the first entry fixes
        // the element type, which lets the others be plain braces; a field of a different type
        // would not compile here.
        for (auto [field, name] : {std::pair{&Gameplay::L2CAM, "L2Cam"}, {&Gameplay::cam_6, "Cam6"},
                                   {&Gameplay::L8CAM, "L8CamCut"}, {&Gameplay::l__9cam, "L9Cam"},
                                   {&Gameplay::l9, "VillageCam"}, {&Gameplay::caml101, "Cam101"},
                                   {&Gameplay::cam102, "Cam102"}, {&Gameplay::maintexture, "MainTerrain"},
                                   {&Gameplay::deserttexture, "DesertTerrain"}, {&Gameplay::terraintexture, "SnowTerrain"},
                                   {&Gameplay::rockterrain, "RockTerrain"}, {&Gameplay::rocktern2, "RockTerrain2"},
                                   {&Gameplay::snowpart, "Snow"}})
            g.*field = obj(name);
        // These animators start disabled, so a test can tell when a cut-scene switches one on.
        auto animator = [&](const char* name) {
            cw::GameObject& o = make(w, name);
            o.addComponent<cw::Animator>().setEnabled(false);
            return o.getComponent<cw::Animator>();
        };
        g.TREEL2 = animator("Tree2");
        g.TREEL03 = animator("Tree3");
        g.FUELimagebar = part<cw::Animator>(w, "FuelBar", canvas.ref());
        g.mycamera = part<cw::Camera>(w, "MainCamera", {});
        g.horn = part<cw::AudioSource>(w, "Horn", m.ref());
        g.hornclip = {{"horn0"}, {"horn1"}};
        g.congratsound = part<cw::AudioSource>(w, "Congrats", m.ref());
        g.musicplay = part<cw::AudioSource>(w, "Music", m.ref());
        g.audios = {{"track0"}, {"track1"}, {"track2"}};
        g.steringimage = part<cw::Image>(w, "Steering", canvas.ref());
        g.steringSprites = {{"wheel0"}, {"wheel1"}};
        g.MenuProfileImage = part<cw::Image>(w, "Avatar", canvas.ref());
        g.Picture = {{"avatar0"}, {"avatar1"}, {"avatar2"}};
        g.Nameholder = part<cw::Text>(w, "Name", canvas.ref());
        g.faildistance = part<cw::Text>(w, "FailDistance", canvas.ref());
        g.flagsprit = {{"flag0"}, {"flag1"}};
        g.road = {"road"};
        g.mainroad = {"mainroad"};
        g.snow = {"snow"};
        g.skysnow = {"skysnow"};
        g.scroller = part<cw::GearButton>(w, "Gear", canvas.ref());
        g.driveBtn = part<cw::Image>(w, "Drive", canvas.ref());
        g.reverseBtn = part<cw::Image>(w, "Reverse", canvas.ref());
        g.driveSprite = {"drive"};
        g.driveSpieActive = {"drive_on"};
        g.reverseSprite = {"reverse"};
        g.reverseSpriteActive = {"reverse_on"};

        cw::GameObject& starts = make(w, "StartPos");
        g.startPositins = starts.ref();
        for (int k = 0; k < kLevels; ++k) {
            const std::string n = std::to_string(k);
            // Counting from 1 keeps every start pose away from the origin, so a vehicle that was
            // not moved is noticed. Level 0 gives x 10, z 3 and yaw 20; level 3 gives 40, 12 and
            // 80.
            const float f = static_cast<float>(k + 1);
            g.Level.push_back(obj("Level" + n));
            g.Instruction.push_back(ui("Instruction" + n));
            g.adsPanel.push_back(ui("AdsPanel" + n));
            cw::GameObject& start = make(w, "Start" + n, starts.ref());
            start.setPosition({10 * f, 0, 3 * f});
            start.setEulerAngles({0, 20 * f, 0});
        }
        for (int v = 0; v < kVehicles; ++v) {
            const std::string n = std::to_string(v);
            // Vehicles start hidden and the manager shows the chosen one. The loop also fills
            // player, defaltsped and Speedbost, which must stay in the same order because they
            // share the vehicle index.
            cw::GameObject& car = make(w, "Vehicle" + n, {}, false);
            // The manager restores this same low drag when a hold ends, so tests compare with 0.01
            // for a free vehicle.
            car.addComponent<cw::Rigidbody>().drag = 0.01f;
            car.addComponent<cw::BoxCollider>();
            car.addComponent<cw::VehicleController>();
            auto& p = car.addComponent<Player>();
            p.game = &g;
            // Distance and height differ per vehicle (7 and 2, then 8 and 3), so a value taken
            // from the wrong one shows.
            p.distance = 7.0f + static_cast<float>(v);
            p.height = 2.0f + static_cast<float>(v);
            p.image = part<cw::Image>(w, "Flag", car.ref());
            p.dooranimator = part<cw::Animator>(w, "Door", car.ref());
            // Names put the vehicle first and the level second: Board0_1 is vehicle 0, level 1.
            for (int k = 0; k < kLevels; ++k) {
                p.PICKPASNGER.push_back(obj("Board" + n + "_" + std::to_string(k)));
                p.Droppasnger.push_back(obj("Drop" + n + "_" + std::to_string(k)));
            }
            for (int k = 0; k < 5; ++k) p.Note.push_back(ui("Note" + n + std::to_string(k)));
            p.screenGift = ui("GiftNotice" + n);
            p.screenDiamond = ui("DiamondNotice" + n);
            p.screenCoin = ui("CoinNotice" + n);
            p.screenHeart = ui("HeartNotice" + n);
            p.Coins = part<cw::Text>(w, "Coins" + n, canvas.ref());
            p.earncoin = part<cw::Text>(w, "Earn" + n, canvas.ref());
            p.totalcoin = part<cw::Text>(w, "Total" + n, canvas.ref());
            p.failearn = part<cw::Text>(w, "FailEarn" + n, canvas.ref());
            p.failtotalcoin = part<cw::Text>(w, "FailTotal" + n, canvas.ref());
            g.player.push_back(car.ref());
            g.defaltsped.push_back(ui("Default" + n));
            g.Speedbost.push_back(ui("Boost" + n));
        }
        // A volume: child 0 shown (used up on arrival), child 1 hidden, child 2 shown.
        auto volume = [&](const std::string& name, const char* tag) {
            // The parent carries tag and collider, so disabling the collider uses the volume up
            // while its children can still be shown or hidden. The children are addressed by
            // index, so their order matters.
            cw::GameObject& o = make(w, name);
            o.setTag(tag);
            o.addComponent<cw::BoxCollider>().isTrigger = true;
            make(w, "C0", o.ref(), true);
            make(w, "C1", o.ref(), false);
            make(w, "C2", o.ref(), true);
        };
        // The tag, not the name, decides what a contact does. Three volumes share the coin tag
        // because each is used up by its first contact, so a test that needs two coins enters two
        // volumes.
        for (auto [name, tag] : {std::pair{"FailVolume", "Fail"}, {"Stop", "1sttrigger"}, {"DropStop", "dropp"},
                                 {"Pump", "filling"}, {"Finish", "comp"}, {"Cut9", "l__9"}, {"Dust", "L2DUST"},
                                 {"CamEnd", "L2CAMEND"}, {"L4End", "L4endcam"}, {"Anim6", "l_6anim"},
                                 {"Gift", "gift"}, {"Diamond", "diamond"}, {"Coin", "coin"}, {"Coin2", "coin"},
                                 {"Coin3", "coin"}, {"Heart", "heart"}, {"Cut8", "L__8CAM"}, {"Village", "vilage"},
                                 {"Ten", "l_10cam"}, {"High", "tenlevel"}, {"FuelVolume", "fuel"}})
            volume(name, tag);
        // Neither Wall nor Rock is marked as a trigger, so they give solid contacts: one without a
        // tag, one with.
        make(w, "Wall").addComponent<cw::BoxCollider>();
        cw::GameObject& rock = make(w, "Rock");
        rock.setTag("Obstacle");
        rock.addComponent<cw::BoxCollider>();
    }
};

} // namespace offroadtest
