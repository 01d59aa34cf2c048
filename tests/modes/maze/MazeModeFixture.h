/*
 * Builds the mode's scene from nothing and drives a test world through it. The constructors first
 * put the chosen level and vehicle into the static selection fields, then register `build` as the
 * scene's builder, and only then load the scene, so the manager finds its choice during set-up.
 * Those statics are shared by the whole test program, which is why the destructor puts the
 * selection back. Tests then work through the accessors and look objects up by the paths that
 * `build` creates, so renaming an object there breaks the tests that name it.
 */
#pragma once
// A small "Mazemode" scene built in code: the manager with its panels and result
// pictures, three levels (destination camera, finish volume with its marker),
// start poses, two vehicles with their contact scripts, the vehicle camera, and
// the volumes and objects a maze holds.

#include "modes/ModeSceneKit.h"

#include "frontend/LevelSelection.h"
#include "modes/maze/MazePlayer.h"
#include "modes/maze/Mazemode.h"
#include "state/PrefKeys.h"
#include "state/SceneId.h"

namespace mazetest {

using modetest::make;
using modetest::part;

// Each index gets one level root, one destination camera, one start pose and one entry of
// `kLevelTime`, and the manager's lists must stay the same length.
constexpr int kLevels = 3;
constexpr int kVehicles = 2;
// Seconds per level. The last one is short so that a test can run the clock out in few frames.
constexpr float kLevelTime[kLevels] = {90, 125, 30};

class MazeWorld : public modetest::ModeWorld {
public:
    // `before` runs after the scene is registered and before it loads (saved keys, banners).
    template <class F>
    MazeWorld(int level, int vehicle, F before) {
        // The scene must be registered but not yet loaded when `before` runs: saved keys and
        // banners are picked up during set-up, so changing them after `enterScene` would come too
        // late.
        setUp(level, vehicle);
        before(*this);
        enterScene(SceneId::Mazemode);
    }
    MazeWorld(int level, int vehicle) {
        setUp(level, vehicle);
        enterScene(SceneId::Mazemode);
    }
    ~MazeWorld() {
        // Statics outlive the world, so a level or the return flag left behind would leak into the
        // next test. The control scheme is not reset here because `setUp` assigns it for each
        // world.
        LevelSelection::levelNO = 0;
        VehicleSelection_Lumbrix::_index = 0;
        Mazemode::MazemodetoMOODSSELECTION = false;
    }

    // Looked up on every call, so after a reload it returns the new scene's manager. A reference
    // kept from before a reload must not be used.
    Mazemode& mm() { return *find("/Manager")->getComponent<Mazemode>(); }
    MazePlayer& mp() { return *vehicle()->getComponent<MazePlayer>(); }
    std::string clock() { return text("/Canvas/Timer"); }
    // `rfind` with position 0 can match only at the start of the name, which makes it a prefix
    // test: "crash" counts crash0, crash1 and crash2 alike.
    int plays(const std::string& clipPrefix) const {
        int n = 0;
        for (auto& p : rec.audio.plays) n += (p.clip.rfind(clipPrefix, 0) == 0);
        return n;
    }

private:
    void setUp(int level, int vehicle) {
        LevelSelection::levelNO = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        Mazemode::MazemodetoMOODSSELECTION = false;
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
        // The extra ids are the destinations of the leave tests, which need a scene to arrive in.
        open(SceneId::Mazemode, build, {SceneId::Privicypanel, SceneId::Loading});
    }

    static void build(cw::World& w) {
        cw::GameObject& canvas = make(w, "Canvas");
        // Elements start hidden unless asked otherwise, so a test that sees one shown knows the
        // mode switched it on.
        auto ui = [&](const char* name, bool active = false) { return make(w, name, canvas.ref(), active).ref(); };
        cw::GameObject& m = make(w, "Manager");
        auto& mm = m.addComponent<Mazemode>();
        // The order is a contract, because code picks panels by index: 0 pause, 1 complete, 2
        // failed.
        for (const char* p : {"PausePanel", "CompletePanel", "FailedPanel"}) mm.PANELS.push_back(ui(p));
        mm.timer = part<cw::Text>(w, "Timer", canvas.ref());
        mm.fade = ui("Fade");
        mm.strtbtn = ui("StartButton");
        mm.ui = ui("Ui", true);
        mm.LOAD = ui("Loading");
        mm.fullviewimage = ui("FullViewImage");
        mm.fullscncamera = make(w, "FullCamera", {}, false).ref();
        mm.IMAGE1 = ui("Image1");
        mm.IMAGE2 = ui("Image2");
        mm.IMAGE3 = ui("Image3");
        mm.bomb = ui("Bomb");
        mm.BTN = ui("CompleteButtons");
        mm.lossss = ui("Lose");
        mm.WORNGIMAGE = ui("WrongWay");
        mm.tutrioalimage = ui("Tutorial");
        mm.driveBtn = part<cw::Image>(w, "Drive", canvas.ref());
        mm.reverseBtn = part<cw::Image>(w, "Reverse", canvas.ref());
        mm.driveSprite = {"drive"};
        mm.driveSpieActive = {"drive_on"};
        mm.reverseSprite = {"reverse"};
        mm.reverseSpriteActive = {"reverse_on"};
        mm.scroller = part<cw::GearButton>(w, "Gear", canvas.ref());
        mm.MenuProfileImage = part<cw::Image>(w, "Avatar", canvas.ref());
        mm.Picture = {{"avatar0"}, {"avatar1"}, {"avatar2"}};
        mm.Nameholder = part<cw::Text>(w, "Name", canvas.ref());
        mm.steringimage = part<cw::Image>(w, "Steering", canvas.ref());
        mm.steringSprites = {{"wheel0"}, {"wheel1"}};
        mm.flagsprit = {{"flag0"}, {"flag1"}};
        mm.musicplay = part<cw::AudioSource>(w, "Music", m.ref());
        mm.audios = {{"track0"}, {"track1"}, {"track2"}};
        mm.horn = part<cw::AudioSource>(w, "Horn", m.ref());
        mm.hornclip = {{"horn0"}, {"horn1"}};
        cw::GameObject& gate = make(w, "Shutter");
        // Starts disabled, so that opening the gate can be seen as the animator becoming enabled.
        gate.addComponent<cw::Animator>().setEnabled(false);
        mm.SHUTTERGATE = gate.getComponent<cw::Animator>();
        cw::GameObject& cam = make(w, "RccCamera");
        cam.addComponent<cw::ChaseCamera>();
        mm.rcccamera = cam.ref();

        cw::GameObject& starts = make(w, "StartPos");
        mm.startpos = starts.ref();
        // Level roots and cameras start inactive, which leaves it to the manager to activate the
        // chosen ones. Start poses differ in every level: k = 2 gives n = 3, so position (300, 0,
        // 21) and a heading of 120 degrees.
        for (int k = 0; k < kLevels; ++k) {
            const float n = static_cast<float>(k + 1);
            cw::GameObject& root = make(w, "Level" + std::to_string(k), {}, false);
            mm.levelz.push_back(root.ref());
            mm.Destinationcameras.push_back(make(w, "DestCam" + std::to_string(k), {}, false).ref());
            cw::GameObject& finish = make(w, "Finish", root.ref());
            finish.setTag("Finish");
            finish.addComponent<cw::BoxCollider>().isTrigger = true;
            make(w, "Marker", finish.ref());
            cw::GameObject& start = make(w, "Start" + std::to_string(k), starts.ref());
            start.setPosition({100 * n, 0, 7 * n});
            start.setEulerAngles({0, 40 * n, 0});
            mm.levelTime.push_back(kLevelTime[k]);
        }
        for (int v = 0; v < kVehicles; ++v) {
            cw::GameObject& car = make(w, "Vehicle" + std::to_string(v), {}, false);
            // A small drag other than zero lets tests tell an untouched body (0.01) from one the
            // mode has released (0).
            car.addComponent<cw::Rigidbody>().drag = 0.01f;
            car.addComponent<cw::BoxCollider>();
            car.addComponent<cw::VehicleController>();
            auto& mp = car.addComponent<MazePlayer>();
            mp.mode3 = &mm;
            // Distance and height differ per vehicle (9 and 3, then 10 and 4), so the camera's
            // values show which vehicle they came from.
            mp.distance = 9.0f + static_cast<float>(v);
            mp.height = 3.0f + static_cast<float>(v);
            mp.image = part<cw::Image>(w, "Flag", car.ref());
            mp.randomSound = part<cw::AudioSource>(w, "Crash", car.ref());
            mp.audioSources = {{"crash0"}, {"crash1"}, {"crash2"}};
            // The name joins vehicle and note index, Note00 to Note14, which keeps the paths
            // unique under the one canvas.
            for (int k = 0; k < 5; ++k) mp.Notes.push_back(ui(("Note" + std::to_string(v) + std::to_string(k)).c_str()));
            mm.player.push_back(car.ref());
        }
        // A trigger volume is recognised by its tag. With `withChild` it also gets an inactive
        // child 0, for the volumes whose effect is a child to be switched on.
        auto volume = [&](const char* name, const char* tag, bool withChild) {
            cw::GameObject& o = make(w, name);
            o.setTag(tag);
            o.addComponent<cw::BoxCollider>().isTrigger = true;
            if (withChild) make(w, "Effect", o.ref(), false);
        };
        volume("Gate", "SHUTER", false);
        volume("WrongWayVolume", "WORNGWAY", false);
        volume("Fire", "fire", true);
        volume("Drum", "particledrum", true);
        volume("TutorialVolume", "tutrioalcam", false);
        // The wall has a solid collider and no tag while the cone is tagged, so the two kinds of
        // collision can be told apart.
        make(w, "Wall").addComponent<cw::BoxCollider>();
        cw::GameObject& cone = make(w, "Cone");
        cone.setTag("Obstacle");
        cone.addComponent<cw::BoxCollider>();
    }
};

} // namespace mazetest
