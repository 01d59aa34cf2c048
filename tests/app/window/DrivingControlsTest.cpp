// Keyboard, mouse and gamepad onto throttle, brake and steer, in each control scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "app/window/DrivingControls.h"
#include "app/window/UiStack.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace {

using namespace cw;
using D = DrivingControls;

constexpr float kFrame = 0.02f;

DeviceState pointerAt(float x, float y, bool pressed) {
    DeviceState d;
    d.pointerX = x;
    d.pointerY = y;
    d.pointerDown = true;
    d.pointerPressed = pressed;
    return d;
}

// Runs `frames` frames of the same devices; returns the controls.
D& hold(D& c, ControlScheme s, DeviceState d, int frames = 1, bool onScreen = true) {
    for (int i = 0; i < frames; ++i) {
        c.update(s, d, kFrame, onScreen);
        d.pointerPressed = false;
    }
    return c;
}

TEST(DrivingControls, EveryDeviceWorksThePedalsInEveryScheme) {
    struct Case {
        const char* what;
        DeviceState d;
        float throttle, brake;
    };
    DeviceState up, down, trig, brakeTrig;
    up.keyUp = true;
    down.keyDown = true;
    trig.padThrottle = 0.4f;
    brakeTrig.padBrake = 3;  // out of range is kept to the pedal's travel
    const Case cases[] = {
        {"W or Up", up, 1, 0},
        {"S or Down", down, 0, 1},
        {"right trigger part way", trig, 0.4f, 0},
        {"left trigger", brakeTrig, 0, 1},
        {"gas pedal clicked", pointerAt(D::kGas.x + 5, D::kGas.y + 5, true), 1, 0},
        {"brake pedal clicked", pointerAt(D::kBrake.x + 5, D::kBrake.y + 5, true), 0, 1},
        {"nothing", DeviceState{}, 0, 0},
    };
    for (ControlScheme s : {ControlScheme::Buttons, ControlScheme::Tilt, ControlScheme::Wheel})
        for (const Case& c : cases) {
            D controls;
            hold(controls, s, c.d, 3);
            EXPECT_FLOAT_EQ(controls.throttle(), c.throttle) << c.what << " scheme " << static_cast<int>(s);
            EXPECT_FLOAT_EQ(controls.brake(), c.brake) << c.what << " scheme " << static_cast<int>(s);
        }
}

TEST(DrivingControls, APedalIsHeldOnlyWhileThePressThatBeganOnItLasts) {
    D c;
    // Pressed elsewhere and dragged onto the pedal: not a press of the pedal.
    hold(c, ControlScheme::Buttons, pointerAt(640, 360, true));
    hold(c, ControlScheme::Buttons, pointerAt(D::kGas.x + 5, D::kGas.y + 5, false), 5);
    EXPECT_EQ(c.throttle(), 0);
    // Pressed on it: held while the button stays down, even sliding off; let go, released.
    hold(c, ControlScheme::Buttons, pointerAt(D::kGas.x + 5, D::kGas.y + 5, true), 5);
    EXPECT_EQ(c.throttle(), 1);
    hold(c, ControlScheme::Buttons, pointerAt(900, 300, false));
    EXPECT_EQ(c.throttle(), 1);
    hold(c, ControlScheme::Buttons, DeviceState{});
    EXPECT_EQ(c.throttle(), 0);
    EXPECT_EQ(c.held(), D::Held::None);
    // Controls not shown (paused, or no one to drive): the mouse takes hold of nothing.
    hold(c, ControlScheme::Buttons, pointerAt(D::kGas.x + 5, D::kGas.y + 5, true), 3, false);
    EXPECT_EQ(c.throttle(), 0);
}

TEST(DrivingControls, ButtonsSchemeSteersFullyByArrowsOrStick) {
    struct Case {
        const char* what;
        DeviceState d;
        float steer;
    };
    DeviceState stickHalf, stickLittle;
    stickHalf.stickX = -0.7f;
    stickLittle.stickX = 0.3f;
    const Case cases[] = {
        {"stick well over", stickHalf, -1},
        {"stick a little", stickLittle, 0},
        {"left arrow clicked", pointerAt(D::kLeft.x + 5, D::kLeft.y + 5, true), -1},
        {"right arrow clicked", pointerAt(D::kRight.x + 5, D::kRight.y + 5, true), 1},
    };
    for (const Case& c : cases) {
        D controls;
        EXPECT_FLOAT_EQ(hold(controls, ControlScheme::Buttons, c.d).steer(), c.steer) << c.what;
    }
    // The arrows belong to this scheme: under the other schemes a click on the right arrow's
    // far corner (clear of the wheel's rim) is no arrow.
    for (ControlScheme s : {ControlScheme::Wheel, ControlScheme::Tilt}) {
        D controls;
        hold(controls, s, pointerAt(D::kRight.x + D::kRight.w - 2, D::kRight.y + D::kRight.h - 2, true), 3);
        EXPECT_EQ(controls.held(), D::Held::None) << static_cast<int>(s);
        EXPECT_EQ(controls.steer(), 0) << static_cast<int>(s);
    }
}

TEST(DrivingControls, TheWheelTurnsAsFarAsItIsDraggedRoundAndSpringsBack) {
    D c;
    const float r = D::kWheelRadius * 0.8f;
    // Caught at the top of the rim and dragged a quarter turn clockwise, to its right.
    hold(c, ControlScheme::Wheel, pointerAt(D::kWheelX, D::kWheelY - r, true));
    EXPECT_EQ(c.held(), D::Held::Wheel);
    for (int i = 1; i <= 9; ++i) {
        float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 18;
        hold(c, ControlScheme::Wheel, pointerAt(D::kWheelX + r * std::cos(a), D::kWheelY + r * std::sin(a), false));
    }
    EXPECT_NEAR(c.wheelAngle(), 90, 0.01);
    EXPECT_NEAR(c.steer(), 90 / D::kWheelLock, 1e-4);
    // Round and round: it stops at full lock.
    for (int i = 10; i <= 60; ++i) {
        float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 18;
        hold(c, ControlScheme::Wheel, pointerAt(D::kWheelX + r * std::cos(a), D::kWheelY + r * std::sin(a), false));
    }
    EXPECT_FLOAT_EQ(c.steer(), 1);
    // Let go: not at once, but back at the centre within a second.
    hold(c, ControlScheme::Wheel, DeviceState{});
    EXPECT_GT(c.steer(), 0.5f);
    hold(c, ControlScheme::Wheel, DeviceState{}, 50);
    EXPECT_EQ(c.steer(), 0);
}

TEST(DrivingControls, TheStickAndKeysTurnTheWheel) {
    D c;
    DeviceState stick;
    stick.stickX = -1;
    EXPECT_FLOAT_EQ(hold(c, ControlScheme::Wheel, stick).steer(), -1);
    stick.stickX = 0.1f;  // inside the dead zone: the wheel goes back
    hold(c, ControlScheme::Wheel, stick, 50);
    EXPECT_EQ(c.steer(), 0);
    // The right key turns it gradually, a little more each frame.
    DeviceState right;
    right.keyRight = true;
    float first = hold(c, ControlScheme::Wheel, right).steer();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.1f);
    EXPECT_GT(hold(c, ControlScheme::Wheel, right, 10).steer(), first);
}

TEST(DrivingControls, TiltFollowsTheStickAndKeysLeanItOver) {
    D c;
    DeviceState stick;
    stick.stickX = 0.575f;  // half way past the dead zone
    EXPECT_NEAR(hold(c, ControlScheme::Tilt, stick).steer(), 0.5f, 1e-4);
    EXPECT_NEAR(c.tilt(), 0.5f, 1e-4);
    hold(c, ControlScheme::Tilt, DeviceState{}, 50);
    EXPECT_EQ(c.steer(), 0);
    DeviceState left;
    left.keyLeft = true;
    float first = hold(c, ControlScheme::Tilt, left).steer();
    EXPECT_LT(first, 0);
    EXPECT_GT(first, -0.1f);
    EXPECT_FLOAT_EQ(hold(c, ControlScheme::Tilt, left, 110).steer(), -1);
    // The mouse has no tilt: the wheel's place is not a control here.
    D m;
    hold(m, ControlScheme::Tilt, pointerAt(D::kWheelX, D::kWheelY, true), 5);
    EXPECT_EQ(m.held(), D::Held::None);
    EXPECT_EQ(m.steer(), 0);
}

// The keys in every scheme: a rate a person can follow, slower at speed, and back to the
// centre soon after they are let go.
TEST(DrivingControls, KeysTurnGraduallySlowerAtSpeedAndComeBackWhenLetGo) {
    DeviceState right, left, both, none;
    right.keyRight = true;
    left.keyLeft = true;
    both.keyLeft = both.keyRight = true;
    auto run = [](D& c, ControlScheme s, const DeviceState& d, float seconds, float kmh) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) c.update(s, d, kFrame, true, kmh);
        return c.steer();
    };
    struct Case {
        const char* what;
        float kmh, seconds;
        float least, most;  // steer after holding the right key that long
    };
    const Case cases[] = {
        {"a tap at a crawl", 5, 0.12f, 0.03f, 0.07f},
        {"half a second at a crawl", 0, 0.5f, 0.24f, 0.26f},
        {"longer holds stay at full lock", 0, 3.0f, 1, 1},
        {"two seconds at a crawl: full lock", 0, 2.0f, 0.999f, 1},
        {"one second at 30 km/h: half the rate", 30, 1.0f, 0.24f, 0.26f},
        {"one second at 60 km/h", 60, 1.0f, 0.15f, 0.18f},
    };
    for (ControlScheme s : {ControlScheme::Buttons, ControlScheme::Wheel, ControlScheme::Tilt})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + ", scheme " + std::to_string(static_cast<int>(s)));
            D c;
            float steer = run(c, s, right, k.seconds, k.kmh);
            EXPECT_GE(steer, k.least);
            EXPECT_LE(steer, k.most);
            if (s == ControlScheme::Wheel) {
                EXPECT_NEAR(c.wheelAngle(), steer * D::kWheelLock, 1e-3);
            }
            if (s == ControlScheme::Tilt) {
                EXPECT_NEAR(c.tilt(), steer, 1e-6);
            }
        }
    for (ControlScheme s : {ControlScheme::Buttons, ControlScheme::Wheel, ControlScheme::Tilt}) {
        SCOPED_TRACE(static_cast<int>(s));
        D c;
        run(c, s, right, 2, 0);
        EXPECT_GT(run(c, s, none, kFrame, 0), 0.9f) << "not back at once";
        EXPECT_EQ(run(c, s, none, D::kKeyReturn + kFrame, 0), 0) << "back within the return time";
        EXPECT_EQ(run(c, s, both, 1, 0), 0) << "both keys: neither way";
        // Over to the other side: back through the centre at least as fast as letting go.
        run(c, s, right, 1, 0);
        EXPECT_LE(run(c, s, left, 0.5f, 0), 0.0f);
        EXPECT_GE(run(c, s, left, 2.5f, 0), -1.0f);
        EXPECT_FLOAT_EQ(c.steer(), -1);
    }
    // A change of scheme starts straight.
    D c;
    run(c, ControlScheme::Wheel, right, 1, 0);
    EXPECT_EQ(run(c, ControlScheme::Buttons, none, kFrame, 0), 0);
}

// What a tap and a short hold of D do to a coach at 30 km/h, through the real vehicle.
TEST(DrivingControls, ATapOfTheKeyTurnsACoachOnlyALittle) {
    struct Case {
        const char* what;
        float held;       // s
        float least, most;  // degrees of heading, a second after the press began
    };
    for (const Case& c : {Case{"a 0.12 s tap", 0.12f, 0.03f, 0.5f}, Case{"0.3 s held", 0.3f, 0.3f, 2},
                          Case{"0.7 s held", 0.7f, 1.5f, 8}}) {
        SCOPED_TRACE(c.what);
        RecordingServices rec;
        World world{rec.services()};
        world.setPhysics(makeBulletPhysics());
        world.scenes().registerScene("Road", [](World& w) {
            GameObject& g = w.create("Ground");
            g.setPosition({0, -0.5f, 0});
            g.addComponent<BoxCollider>().size = {2000, 1, 2000};
            GameObject& bus = w.create("Bus");
            bus.setTag("PlayerCar");
            bus.addComponent<Rigidbody>().mass = 6000;
            BoxCollider& box = bus.addComponent<BoxCollider>();
            box.size = {2.5f, 3, 12};
            box.center = {0, 1.5f, 0};
            VehicleController& car = bus.addComponent<VehicleController>();
            car.maxspeed = 30;
            car.maxEngineTorque = 9000;
            car.brakeTorque = 16000;
            car.wheelbase = 6.6f;
            car.steerAngle = 38;
            car.startEngine();
        });
        world.scenes().load("Road");
        D controls;
        DeviceState d;
        auto frames = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
                const VehicleController& car = *world.find("/Bus")->getComponent<VehicleController>();
                controls.update(ControlScheme::Buttons, d, kFrame, true, car.speed);
                rec.input.throttle = controls.throttle();
                rec.input.steer = controls.steer();
                world.step(kFrame);
            }
        };
        d.keyUp = true;
        frames(6);
        ASSERT_GT(world.find("/Bus")->getComponent<VehicleController>()->speed, 28);
        const float before = world.find("/Bus")->eulerAngles().y;
        d.keyRight = true;
        frames(c.held);
        d.keyRight = false;
        frames(1 - c.held);
        const float turned = wrapDegrees(world.find("/Bus")->eulerAngles().y - before);
        EXPECT_GT(turned, c.least) << "it does turn, to the right";
        EXPECT_LT(turned, c.most);
    }
}

TEST(DrivingControls, ShownWhileThePlayersVehicleCanBeDrivenAndTheGameRuns) {
    RecordingServices rec;
    World world{rec.services()};
    world.scenes().registerScene("Test", [](World& w) {
        GameObject& bus = w.create("Bus");
        bus.setTag("PlayerCar");
        bus.addComponent<VehicleController>();
        w.create("Parked").addComponent<VehicleController>();
    });
    world.scenes().load("Test");
    world.step(kFrame);
    VehicleController* bus = world.find("Bus")->getComponent<VehicleController>().get();
    EXPECT_EQ(playerVehicle(world), bus);
    EXPECT_FALSE(drivingControlsShown(world));  // the engine is not started yet
    bus->startEngine();
    EXPECT_TRUE(drivingControlsShown(world));
    world.time().timeScale = 0;
    EXPECT_FALSE(drivingControlsShown(world));
    world.time().timeScale = 1;
    bus->canControl = false;
    EXPECT_FALSE(drivingControlsShown(world));
    bus->canControl = true;
    world.find("Bus")->setActive(false);
    EXPECT_EQ(playerVehicle(world), nullptr);
    EXPECT_FALSE(drivingControlsShown(world));
}

// A scene with pedals and a wheel picture of its own (the parking yard's): the controls
// are where the scene shows them, not a second set beside them.
TEST(DrivingControls, TheScenesOwnPedalsAndWheelAreTheControls) {
    RecordingServices rec;
    World world{rec.services()};
    auto ui = [](World& w, const char* name, std::array<float, 4> r, bool active = true) {
        GameObject& o = w.create(name);
        o.looks().hasRect = true;
        std::copy(r.begin(), r.end(), o.looks().rect);
        o.setActive(active);
    };
    world.scenes().registerScene("Yard", [&](World& w) {
        ui(w, "Gas", {1130, 520, 110, 160});
        ui(w, "Brake", {1000, 560, 110, 120}, false);  // hidden: the default place stays
        ui(w, "SteeringWheel", {95, 525, 150, 150});
    });
    world.scenes().registerScene("Plain", [](World&) {});
    world.scenes().load("Yard");
    world.step(kFrame);

    const ControlLayout l = sceneControlLayout(world);
    EXPECT_FLOAT_EQ(l.gas.x, 1130);
    EXPECT_FLOAT_EQ(l.gas.h, 160);
    EXPECT_FLOAT_EQ(l.brake.x, D::kBrake.x);
    EXPECT_FLOAT_EQ(l.left.x, D::kLeft.x);
    EXPECT_FLOAT_EQ(l.wheelX, 170);
    EXPECT_FLOAT_EQ(l.wheelY, 600);
    EXPECT_FLOAT_EQ(l.wheelRadius, 75);

    struct Case {
        const char* what;
        ControlScheme scheme;
        float x, y;
        float throttle;
        D::Held held;
    } cases[] = {
        {"the scene's gas, above the default pedal", ControlScheme::Buttons, 1135, 530, 1, D::Held::Gas},
        {"the wheel picture's rim", ControlScheme::Wheel, 170 + 70, 600, 0, D::Held::Wheel},
        {"outside the smaller wheel, inside the default one", ControlScheme::Wheel, 170 + 105, 580, 0,
         D::Held::None},
    };
    for (const Case& c : cases) {
        D controls;
        controls.setLayout(l);
        hold(controls, c.scheme, pointerAt(c.x, c.y, true), 2);
        EXPECT_FLOAT_EQ(controls.throttle(), c.throttle) << c.what;
        EXPECT_EQ(controls.held(), c.held) << c.what;
    }

    world.scenes().load("Plain");
    world.step(kFrame);
    const ControlLayout plain = sceneControlLayout(world);
    EXPECT_FLOAT_EQ(plain.gas.x, D::kGas.x);
    EXPECT_FLOAT_EQ(plain.wheelRadius, D::kWheelRadius);
}

// A scene with its own HOLD and GO, scheme switches and arrows where the window's
// defaults would go (the city's, the off-road's, the pick-up's): the window's controls
// move up clear of them in every scheme, and none of them lies on another.
TEST(DrivingControls, TheWindowsOwnControlsKeepClearOfTheScenesWidgets) {
    RecordingServices rec;
    World world{rec.services()};
    auto widget = [](World& w, const char* name, std::array<float, 4> r) {
        GameObject& o = w.create(name);
        o.looks().hasRect = true;
        std::copy(r.begin(), r.end(), o.looks().rect);
        o.addComponent<Image>().color = "#37474fff";
        o.addComponent<Button>();
    };
    world.scenes().registerScene("City", [&](World& w) {
        widget(w, "HoldButton", {1000, 600, 120, 80});
        widget(w, "GoButton", {1140, 600, 120, 80});
        widget(w, "WheelButton", {20, 600, 110, 60});
        widget(w, "TiltButton", {140, 600, 110, 60});
        widget(w, "ButtonsButton", {260, 600, 110, 60});
    });
    world.scenes().registerScene("Pickup", [&](World& w) {
        widget(w, "SteerLeftButton", {30, 600, 110, 100});
        widget(w, "SteerRightButton", {160, 600, 110, 100});
        widget(w, "BrakeButton", {1040, 600, 110, 100});
    });
    auto clash = [](const ControlRect& a, const ControlRect& b) {
        return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 1 && std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 1;
    };
    for (const char* scene : {"City", "Pickup"}) {
        world.scenes().load(scene);
        world.step(kFrame);
        const ControlLayout l = sceneControlLayout(world);
        std::vector<ControlRect> scenes;
        world.forEachObject([&](GameObject& o) {
            if (o.looks().hasRect) scenes.push_back({o.looks().rect[0], o.looks().rect[1], o.looks().rect[2], o.looks().rect[3]});
        });
        for (ControlScheme s : {ControlScheme::Buttons, ControlScheme::Tilt, ControlScheme::Wheel}) {
            const auto own = onScreenControls(l, s);
            for (size_t i = 0; i < own.size(); ++i) {
                EXPECT_GE(own[i].rect.y, 0) << scene << ": " << own[i].name;
                for (size_t j = i + 1; j < own.size(); ++j)
                    EXPECT_FALSE(clash(own[i].rect, own[j].rect)) << scene << ": " << own[i].name << " on " << own[j].name;
                for (const ControlRect& r : scenes) {
                    const bool same = r.x == own[i].rect.x && r.y == own[i].rect.y && r.w == own[i].rect.w;
                    EXPECT_TRUE(same || !clash(own[i].rect, r)) << scene << ": the window's " << own[i].name
                                                               << " lies on a widget at " << r.x << "," << r.y;
                }
            }
        }
    }
    // The pick-up's own arrows and brake are the controls: the window draws no box there.
    const ControlLayout pickup = sceneControlLayout(world);
    EXPECT_TRUE(pickup.sceneLeft && pickup.sceneRight && pickup.sceneBrake);
    EXPECT_FALSE(pickup.sceneGas);
}

} // namespace

// Fingers on a touch screen: each holds what it went down on, all at once.
namespace {

DeviceFinger on(int id, float x, float y, bool pressed = false) { return {id, x, y, true, pressed}; }
DeviceState with(std::initializer_list<DeviceFinger> list) {
    DeviceState d;
    d.fingers = list;
    return d;
}

TEST(DrivingControlsFingers, TwoFingersHoldAPedalAndAnArrowAndEachLiftReleasesOnlyItsOwn) {
    const float gx = D::kGas.x + 5, gy = D::kGas.y + 5, lx = D::kLeft.x + 5, ly = D::kLeft.y + 5;
    const float bx = D::kBrake.x + 5, by = D::kBrake.y + 5, rx = D::kRight.x + 5, ry = D::kRight.y + 5;
    D c;
    c.update(ControlScheme::Buttons, with({on(0, gx, gy, true)}), kFrame, true);
    c.update(ControlScheme::Buttons, with({on(0, gx, gy), on(1, lx, ly, true)}), kFrame, true);
    EXPECT_FLOAT_EQ(c.throttle(), 1);
    EXPECT_FLOAT_EQ(c.steer(), -1);
    EXPECT_EQ(c.heldBy(0), D::Held::Gas);
    EXPECT_EQ(c.heldBy(1), D::Held::Left);
    EXPECT_EQ(c.held(), D::Held::None);  // the mouse holds nothing
    // The gas finger lifts (it is gone from the list): the arrow is still held.
    hold(c, ControlScheme::Buttons, with({on(1, lx, ly)}), 3);
    EXPECT_FLOAT_EQ(c.throttle(), 0);
    EXPECT_FLOAT_EQ(c.steer(), -1);
    // A finger that lifted this frame (listed, no longer down) lets go too.
    DeviceState lifted = with({on(1, lx, ly)});
    lifted.fingers[0].down = false;
    hold(c, ControlScheme::Buttons, lifted);
    EXPECT_FLOAT_EQ(c.steer(), 0);

    // The brake by finger and the right arrow by the mouse, at once; the mouse's release
    // leaves the finger's brake on.
    DeviceState both = with({on(4, bx, by, true)});
    both.pointerX = rx;
    both.pointerY = ry;
    both.pointerDown = both.pointerPressed = true;
    hold(c, ControlScheme::Buttons, both, 2);
    EXPECT_FLOAT_EQ(c.brake(), 1);
    EXPECT_FLOAT_EQ(c.steer(), 1);
    hold(c, ControlScheme::Buttons, with({on(4, bx, by)}));
    EXPECT_FLOAT_EQ(c.brake(), 1);
    EXPECT_FLOAT_EQ(c.steer(), 0);

    // Both arrows held by two fingers: no full lock either way.
    hold(c, ControlScheme::Buttons, with({on(2, lx, ly, true), on(3, rx, ry, true)}), 2);
    EXPECT_FLOAT_EQ(c.steer(), 0);
    // Not shown (paused): every finger lets go, and a new press takes nothing.
    hold(c, ControlScheme::Buttons, with({on(2, lx, ly), on(5, gx, gy, true)}), 2, false);
    EXPECT_FLOAT_EQ(c.throttle(), 0);
    EXPECT_EQ(c.heldBy(2), D::Held::None);
}

TEST(DrivingControlsFingers, ATapQuickerThanAFramePressesForOneFrame) {
    D c;
    DeviceState tap = with({{7, D::kGas.x + 5, D::kGas.y + 5, false, true}});
    c.update(ControlScheme::Wheel, tap, kFrame, true);
    EXPECT_FLOAT_EQ(c.throttle(), 1);
    c.update(ControlScheme::Wheel, DeviceState{}, kFrame, true);
    EXPECT_FLOAT_EQ(c.throttle(), 0);
}

TEST(DrivingControlsFingers, AFingerTurnsTheWheelWhileAnotherHoldsTheGas) {
    D c;
    const float r = D::kWheelRadius * 0.8f;
    auto rim = [&](int id, int step, bool pressed = false) {
        float a = -std::numbers::pi_v<float> / 2 + static_cast<float>(step) * std::numbers::pi_v<float> / 18;
        return on(id, D::kWheelX + r * std::cos(a), D::kWheelY + r * std::sin(a), pressed);
    };
    const DeviceFinger gas = on(0, D::kGas.x + 5, D::kGas.y + 5);
    DeviceFinger gasDown = gas;
    gasDown.pressed = true;
    c.update(ControlScheme::Wheel, with({gasDown, rim(1, 0, true)}), kFrame, true);
    EXPECT_EQ(c.heldBy(1), D::Held::Wheel);
    EXPECT_TRUE(c.holding(D::Held::Wheel));
    // A quarter turn clockwise by finger 1; a third finger laid on the wheel meanwhile
    // takes nothing and turns nothing.
    for (int i = 1; i <= 9; ++i)
        c.update(ControlScheme::Wheel, with({gas, rim(1, i), on(2, D::kWheelX - r, D::kWheelY, i == 3)}), kFrame, true);
    EXPECT_NEAR(c.wheelAngle(), 90, 0.01);
    EXPECT_FLOAT_EQ(c.throttle(), 1);
    EXPECT_EQ(c.heldBy(2), D::Held::None);
    // The wheel's finger lifts: it springs back while the gas is still held.
    hold(c, ControlScheme::Wheel, with({gas}), 50);
    EXPECT_EQ(c.steer(), 0);
    EXPECT_FLOAT_EQ(c.throttle(), 1);
    EXPECT_FALSE(c.holding(D::Held::Wheel));
}

} // namespace
