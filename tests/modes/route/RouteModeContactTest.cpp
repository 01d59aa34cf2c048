/*
 * Checks what the bus contact script does when the bus enters a tagged volume: boarding stops,
 * drop-offs, the pump and coins, along with its cameras and control schemes. Each test builds a
 * fresh RouteWorld for a level and a bus, sends an entry and then advances time by hand. Timed
 * events are checked shortly before and shortly after they are due, so an event that comes too
 * early fails as surely as one that comes too late. Boarding stops go through runParkingStop,
 * which takes its times and expected objects from a table row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/route/RouteModeFixture.h"

using routetest::RouteWorld;

namespace {

// Counts over all passengers, so a passenger who walks without being expected is noticed too.
int walkers(RouteWorld& r) {
    int n = 0;
    for (int p = 0; p < routetest::kPassengers; ++p) n += r.walking(p);
    return n;
}

int shownAfterStops(RouteWorld& r) {
    int n = 0;
    for (int k = 0; k < routetest::kShown; ++k) n += r.shown("/After/Shown" + std::to_string(k));
    return n;
}

// Compares x, z and heading but not height. The fixture gives each pose its own x and heading, so
// a match also proves which pose was used: pose 2 is at x = -15 with heading 15.
void expectAt(RouteWorld& r, int pose) {
    cw::ObjectRef p = r.find(RouteWorld::pose(pose));
    EXPECT_NEAR(r.vehicle()->position().x, p->position().x, 1e-4);
    EXPECT_NEAR(r.vehicle()->position().z, p->position().z, 1e-4);
    EXPECT_NEAR(r.vehicle()->eulerAngles().y, p->eulerAngles().y, 1e-3);
}

// How a boarding stop ends: the bus is released with the vehicle camera still hidden, released
// with it shown, or held while the level completes and pays 500.
enum class Ends { Drive, DriveWithVehicleCamera, Complete };

// One boarding stop. `settle` runs from entry to the door opening, `boarding` from opening to
// closing, and `afterClose` from closing to the end. Level 3 has 2, 8 and 4, so it completes 14
// seconds after entry.
struct ParkingRow {
    int level, pose;
    double settle;
    std::vector<int> passengers;
    double boarding;
    // Index of the object under /After that appears when the door closes, or -1 when none does.
    int shown;
    // Zero means that the stop ends together with the door closing, with no wait between them.
    double afterClose;
    Ends ends;
};

// Runs one boarding stop from entry to its end, checking each phase on both sides of its time.
void runParkingStop(RouteWorld& r, const ParkingRow& c, const std::string& volume) {
    // Cash and door sounds are compared with their values on entry, so the same world can run a
    // second stop.
    const int cashBefore = PrefStore::GetInt(Keys::TotalCash);
    const int soundsBefore = r.doorSounds();
    r.vehicle()->find("BusCam0")->setActive(false);  // the stop's end picks camera `ind` again
    r.enter(volume);
    // The entry only takes effect in the next frame, so nothing below would hold without this
    // step.
    r.step();
    EXPECT_FALSE(r.shown(volume));
    EXPECT_FALSE(r.shown("/Canvas/UI"));
    EXPECT_TRUE(r.kinematic());
    expectAt(r, c.pose);
    // Leaves the clock 0.04 short of the settle time; the next run carries it 0.02 past. With 2
    // seconds, the door is checked at 1.96 and again at 2.02.
    r.run(c.settle - 0.04);
    EXPECT_FALSE(r.doorOpen());
    EXPECT_EQ(walkers(r), 0);
    r.run(0.06);
    EXPECT_TRUE(r.doorOpen());
    EXPECT_EQ(r.doorSounds(), soundsBefore + 1);
    for (int p : c.passengers) EXPECT_TRUE(r.walking(p)) << "passenger " << p;
    // Together with the loop above, this proves that the listed passengers walk and nobody else
    // does.
    EXPECT_EQ(walkers(r), static_cast<int>(c.passengers.size()));
    EXPECT_TRUE(r.shown("/StopCam"));
    EXPECT_FALSE(r.shown("/RccCam"));
    EXPECT_TRUE(r.bodyShown());
    // The clock is already 0.02 past the opening, so this stops 0.04 before closing: with settle 2
    // and boarding 8, at 9.96. The following run reaches 10.02.
    r.run(c.boarding - 0.06);
    EXPECT_TRUE(r.doorOpen());
    EXPECT_EQ(shownAfterStops(r), 0);
    r.run(0.06);
    EXPECT_FALSE(r.doorOpen());
    EXPECT_EQ(r.doorSounds(), soundsBefore + 2);
    if (c.shown >= 0) {
        EXPECT_TRUE(r.shown("/After/Shown" + std::to_string(c.shown)));
    }
    // A total, so a second object shown by mistake fails as well. It relies on none being shown
    // before the stop.
    EXPECT_EQ(shownAfterStops(r), c.shown >= 0 ? 1 : 0);
    // The same margins again: with a wait of 2 after closing at 10, the bus is still held at 11.96
    // and the end is checked at 12.02.
    if (c.afterClose > 0) {
        r.run(c.afterClose - 0.06);
        EXPECT_TRUE(r.kinematic());
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), cashBefore);
        r.run(0.06);
    }
    if (c.ends == Ends::Complete) {
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), cashBefore + 500);
        EXPECT_TRUE(r.shown("/Canvas/Congrats"));
        EXPECT_FALSE(r.shown("/Canvas/UI"));
        // A completed level keeps the bus held; only the driving endings release it.
        EXPECT_TRUE(r.kinematic());
    } else {
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), cashBefore);
        EXPECT_FALSE(r.kinematic());
        EXPECT_TRUE(r.shown("/Canvas/UI"));
        EXPECT_FALSE(r.shown("/StopCam"));
        // This camera was switched off before entry, so finding it on proves that the end of the
        // stop selected it.
        EXPECT_TRUE(r.vehicle()->find("BusCam0")->activeSelf());
        EXPECT_EQ(r.shown("/RccCam"), c.ends == Ends::DriveWithVehicleCamera);
    }
}

} // namespace

TEST(RouteModeContactSetup, SelectsTheWheelPausesTheSparkleAndKeepsTheFirstScript) {
    RouteWorld r(0, 0);
    // The fixture leaves the scheme on Tilt, so Wheel can only come from scene set-up.
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel);
    EXPECT_EQ(r.rec.app.sleepTimeout, -1);
    EXPECT_FALSE(r.find("/Bus0/Sparkle")->getComponent<cw::ParticleSystem>()->isPlaying());
    cw::Ref<Main_Buses_Lumbrix> first = Main_Buses_Lumbrix::plyer_instance;
    EXPECT_TRUE(first.get() == r.find("/Bus0")->getComponent<Main_Buses_Lumbrix>().get());
    // Wakes the second bus while the first already holds the static instance. One frame later the
    // newcomer is gone and the instance is unchanged.
    r.find("/Bus1")->setActive(true);
    r.step();
    EXPECT_FALSE(r.find("/Bus1"));
    EXPECT_TRUE(Main_Buses_Lumbrix::plyer_instance == first);
}

TEST(RouteModeContactCameras, EachCameraShowsAloneAndTheBodyHidesOnlyInView1) {
    RouteWorld r(0, 1);
    // One digit per bus camera, in order: "010" means that only BusCam1 is on.
    auto cams = [&] {
        std::string s;
        for (int k = 0; k < 3; ++k) s += r.vehicle()->find("BusCam" + std::to_string(k))->activeSelf() ? '1' : '0';
        return s;
    };
    // Indexes 3 and -1 name no camera. They come after index 1, so "010" with the body hidden
    // shows that they leave the last choice alone.
    struct Case { int index; const char* cams; bool body; };
    for (Case c : {Case{1, "010", false}, Case{0, "100", true}, Case{2, "001", true}, Case{1, "010", false},
                   Case{3, "010", false}, Case{-1, "010", false}}) {
        SCOPED_TRACE(c.index);
        r.bus().chnage_cam_ontrigger(c.index);
        EXPECT_EQ(cams(), c.cams);
        EXPECT_EQ(r.bodyShown(), c.body);
    }
    // Index 1 is chosen twice and logged twice; the unknown index 3 leaves no entry.
    EXPECT_EQ(r.rec.log.count("1"), 2);
    EXPECT_EQ(r.rec.log.count("3"), 0);

    // Set directly so that the next switch has a known starting point. The body is still hidden
    // here from the last valid choice above.
    r.bus().ind = 1;
    r.bus().CameraSwitch();  // from camera 1 to 2: the body is drawn again
    EXPECT_EQ(r.bus().ind, 2);
    EXPECT_EQ(cams(), "001");
    EXPECT_TRUE(r.bodyShown());
    // Camera 2 is the last one, so the switch wraps round to 0.
    r.bus().CameraSwitch();
    EXPECT_EQ(r.bus().ind, 0);
    EXPECT_EQ(cams(), "100");
    EXPECT_EQ(r.bus().ind, 0);
    EXPECT_EQ(r.rec.log.count("2"), 3);  // once by the camera, once by the switch, once earlier
}

TEST(RouteModeContactControls, HandlersPickTheScheme) {
    RouteWorld r(0, 0);
    // Set-up leaves Wheel selected. In this order each call has to change the scheme, so a handler
    // that did nothing would fail.
    r.bus().button();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Buttons);
    r.bus().tilt();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Tilt);
    r.bus().streeng();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel);
}

TEST(RouteModeContactParking, Level0BoardsTwoAndDrivesOnNineAndAHalfSecondsAfterEntry) {
    RouteWorld r(0, 0);
    // runParkingStop enters the same volume again before any frame has run, so this stop also has
    // to cope with a double report.
    r.enter("/Parking");
    EXPECT_TRUE(r.shown("/Parking"));  // handled one frame later
    EXPECT_TRUE(r.shown("/Canvas/UI"));
    // The times add up to the figure in the test's name: 1.5 to settle, 8 boarding and no wait
    // after closing give 9.5 seconds.
    runParkingStop(r, {0, 0, 1.5, {0, 1}, 8, 0, 0, Ends::Drive}, "/Parking");
    EXPECT_TRUE(r.shown("/After/Shown0"));
    EXPECT_EQ(r.rec.log.warnings(), 0);
}

TEST(RouteModeContactParking, EveryLevelsBoardingStop) {
    // Levels 0 and 13 have tests of their own, and 4, 6 and 14 have no boarding stop. Passengers 2
    // and 28 are in no row, so the count of walkers would reveal them if they moved.
    const std::vector<ParkingRow> rows = {
        {1, 2, 2, {3, 4, 5}, 8, 1, 2, Ends::Drive},
        {2, 4, 2, {6, 7, 8, 9}, 10, 3, 0, Ends::Drive},
        {3, 6, 2, {10, 11}, 8, -1, 4, Ends::Complete},
        {5, 8, 2, {12, 13, 14}, 10, 4, 0, Ends::Drive},
        {7, 12, 2, {15, 16, 17}, 10, 6, 0, Ends::Drive},
        {8, 14, 2, {18, 19}, 8, 7, 0, Ends::DriveWithVehicleCamera},
        {9, 16, 2, {20, 21, 22, 23}, 15, 8, 0, Ends::DriveWithVehicleCamera},
        {10, 18, 2, {24, 25, 26}, 8, 9, 0, Ends::DriveWithVehicleCamera},
        {11, 20, 2, {27}, 5, -1, 2, Ends::Complete},
        {12, 21, 2, {29}, 5, 10, 0, Ends::DriveWithVehicleCamera},
    };
    for (const ParkingRow& c : rows) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // A new world for each row, so no cash, open door or walking passenger carries over. Bus 1
        // is used here, where the tests of levels 0 and 13 use bus 0.
        RouteWorld r(c.level, 1);
        runParkingStop(r, c, "/Parking");
    }
}

TEST(RouteModeContactParking, Level13DrivesOnAfterTheFirstStopAndCompletesAfterTheSecond) {
    RouteWorld r(13, 0);
    runParkingStop(r, {13, 23, 2, {30, 31}, 10, 11, 0, Ends::Drive}, "/Parking");
    EXPECT_EQ(r.bus().Count, 1);
    // The first two passengers are still marked as walking. runParkingStop expects no walkers
    // before the door opens, so they are stopped by hand.
    for (int p : {30, 31}) r.passenger(p)->getComponent<cw::Animator>()->setBool("Walk", false);
    // Both stops show the same object, so it is hidden again; otherwise the second run would find
    // it shown too early.
    r.find("/After/Shown11")->setActive(false);
    runParkingStop(r, {13, 24, 2, {32, 33}, 10, 11, 3, Ends::Complete}, "/Parking2");
}

TEST(RouteModeContactParking, LevelsWithoutABoardingStopIgnoreTheVolume) {
    for (int level : {4, 6, 14}) {
        SCOPED_TRACE(level);
        RouteWorld r(level, 0);
        r.enter("/Parking");
        // Longer than the longest boarding stop in the table, level 9 with 2 + 15 = 17 seconds, so
        // a stop that began by mistake would have shown itself.
        r.run(20);
        EXPECT_TRUE(r.shown("/Parking"));
        EXPECT_FALSE(r.kinematic());
        EXPECT_EQ(walkers(r), 0);
        EXPECT_EQ(r.doorSounds(), 0);
    }
}

// `group` is the index under /Downs of the passengers who appear, and `doorOpen` is how long the
// door stays open.
struct DropRow { int level, pose, group; double doorOpen; };

TEST(RouteModeContactDrop, EveryLevelsDropOffCompletes) {
    // Each drop-off takes 2 seconds to settle, then `doorOpen`, then 3 more until the level
    // completes: 10 seconds for level 0 and 15 for level 1. Level 6 drops twice and is tested
    // separately.
    const std::vector<DropRow> rows = {
        {0, 1, 0, 5}, {1, 3, 1, 10}, {2, 5, 2, 10}, {4, 7, 3, 7}, {7, 13, 6, 10}, {8, 15, 7, 10},
        {9, 17, 8, 10}, {10, 19, 9, 10}, {12, 22, 10, 10}, {14, 25, 11, 10},
    };
    for (const DropRow& c : rows) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        RouteWorld r(c.level, 0);
        r.enter("/Drop");
        r.step();
        EXPECT_FALSE(r.shown("/Drop"));
        EXPECT_TRUE(r.kinematic());
        EXPECT_FALSE(r.shown("/Canvas/UI"));
        expectAt(r, c.pose);
        r.run(1.96);
        EXPECT_FALSE(r.shown("/Downs/G" + std::to_string(c.group)));
        r.run(0.06);
        EXPECT_TRUE(r.shown("/Downs/G" + std::to_string(c.group)));
        EXPECT_TRUE(r.doorOpen());
        EXPECT_TRUE(r.shown("/StopCam"));
        EXPECT_FALSE(r.shown("/RccCam"));
        EXPECT_EQ(r.doorSounds(), 1);
        r.run(c.doorOpen - 0.06);
        EXPECT_TRUE(r.doorOpen());
        r.run(0.06);
        EXPECT_FALSE(r.doorOpen());
        EXPECT_EQ(r.doorSounds(), 2);
        // The door closed 0.02 ago, so this checks at 2.96 seconds after closing that nothing is
        // paid yet; the last run reaches 3.02.
        r.run(2.94);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);
        r.run(0.06);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
        EXPECT_TRUE(r.shown("/Canvas/Congrats"));
    }
}

TEST(RouteModeContactDrop, Level6DropsTwiceAndOnlyTheSecondCompletes) {
    RouteWorld r(6, 1);
    // Camera 2 is chosen so that its return after the stop can be told from a reset to camera 0.
    r.bus().ind = 2;
    r.enter("/Drop");
    r.step();
    expectAt(r, 10);
    r.run(2.02);
    EXPECT_TRUE(r.shown("/Downs/G4"));
    // Covers the rest of the first drop-off in one go, since only its outcome is checked: the bus
    // drives on and no cash is paid.
    r.run(8 + 3);
    EXPECT_FALSE(r.kinematic());
    EXPECT_TRUE(r.shown("/Canvas/UI"));
    EXPECT_FALSE(r.shown("/StopCam"));
    EXPECT_TRUE(r.shown("/After/Shown5"));
    EXPECT_FALSE(r.shown("/Downs/G4"));
    EXPECT_TRUE(r.vehicle()->find("BusCam2")->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);

    // The second stop has its own tag, pose and group. Its door stays open for 10 seconds, and
    // only this one pays.
    r.enter("/Drop1");
    r.step();
    expectAt(r, 11);
    EXPECT_TRUE(r.kinematic());
    r.run(2.02);
    EXPECT_TRUE(r.shown("/Downs/G5"));
    EXPECT_TRUE(r.doorOpen());
    r.run(9.96);
    EXPECT_TRUE(r.doorOpen());
    r.run(0.06);
    EXPECT_FALSE(r.doorOpen());
    r.run(2.94);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);
    r.run(0.06);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
}

TEST(RouteModeContactDrop, DropVolumesOutsideTheirLevelsDoNothing) {
    struct Case { int level; const char* volume; };
    for (Case c : {Case{3, "/Drop"}, Case{5, "/Drop"}, Case{0, "/Drop1"}, Case{7, "/Drop1"}}) {
        SCOPED_TRACE(std::to_string(c.level) + c.volume);
        RouteWorld r(c.level, 0);
        r.enter(c.volume);
        // Outlasts the longest drop-off in these tests, which takes 15 seconds.
        r.run(20);
        EXPECT_TRUE(r.shown(c.volume));
        EXPECT_FALSE(r.kinematic());
        EXPECT_TRUE(r.shown("/Canvas/UI"));
        EXPECT_EQ(r.doorSounds(), 0);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);
    }
}

TEST(RouteModeContactPump, ThePumpCompletesOneSecondAfterEntryInEveryLevel) {
    for (int level = 0; level < routetest::kLevels; ++level) {
        SCOPED_TRACE(level);
        RouteWorld r(level, level % 2);
        // Hiding the body first gives the check below its meaning: the pump has to draw it again.
        r.bus().chnage_cam_ontrigger(1);  // body hidden
        r.enter("/Pump");
        r.step();
        EXPECT_TRUE(r.bodyShown());
        expectAt(r, 9);
        EXPECT_FALSE(r.shown("/Pump"));
        EXPECT_TRUE(r.kinematic());
        EXPECT_FALSE(r.shown("/Canvas/UI"));
        // The payment is due at 1 second and is checked at 0.96 and 1.02.
        r.run(0.96);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);
        r.run(0.06);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
        EXPECT_FALSE(r.shown("/Bus" + std::to_string(level % 2)));
        r.run(2.6);
        EXPECT_TRUE(r.shown("/Canvas/CompletePanel"));
        EXPECT_EQ(PrefStore::GetInt("LevelsTt" + std::to_string(level)), 1);
        // Checked again once the panel is up, to show that the reward was paid a single time.
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
        EXPECT_EQ(r.rec.log.warnings(), 0);
    }
}

TEST(RouteModeContactCoin, TwoCoinsOneSecondApartAddFiftyAndTheEffectEndsTwoSecondsAfterTheFirst) {
    RouteWorld r(2, 0);
    auto sparkle = r.find("/Bus0/Sparkle")->getComponent<cw::ParticleSystem>();
    // The fixture has already played the sparkle while building the bus, so only the increase
    // counts.
    const int playsBefore = sparkle->playCount();
    r.enter("/Coin1");
    r.step();
    EXPECT_FALSE(r.find("/Coin1"));
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 25);
    EXPECT_TRUE(r.shown("/Canvas/MoveCoin"));
    EXPECT_TRUE(sparkle->isPlaying());
    // The second coin arrives halfway through the effect. It plays the sparkle again but does not
    // extend the moving coin, which still ends two seconds after the first.
    r.run(1);
    r.enter("/Coin2");
    r.step();
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 50);
    EXPECT_EQ(sparkle->playCount(), playsBefore + 2);
    r.run(0.94);
    EXPECT_TRUE(r.shown("/Canvas/MoveCoin"));
    r.run(0.06);  // two seconds after the first coin
    EXPECT_FALSE(r.shown("/Canvas/MoveCoin"));
    // Leaves time for the displayed count to catch up with the stored 50.
    r.run(5);
    EXPECT_EQ(r.text("/Canvas/Coins"), "50$");
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);  // banked at the next set-up
}

TEST(RouteModeContactCoin, ACoinDuringAStopIsCountedAtOnce) {
    RouteWorld r(0, 0);
    r.enter("/Parking");
    // The level 0 door opens at 1.5 seconds, so the coin arrives in the middle of boarding.
    r.run(3);
    r.enter("/Coin1");
    r.step();
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 25);
    EXPECT_TRUE(r.doorOpen());
    // Brings the clock past 9.5 seconds, the normal end of this stop, so the coin has not delayed
    // it.
    r.run(7);
    EXPECT_FALSE(r.kinematic());
}

TEST(RouteModeContactVolumes, OneVolumeReportedTwiceInAFrameRunsOnce) {
    {
        // Each case has its own block, so one world is destroyed before the next sets the shared
        // static state. No frame runs between the two reports. Handling both would pay 1000 here,
        // count 50 for the coin and sound the door twice for the stop.
        RouteWorld r(5, 0);
        r.enter("/Pump");
        r.enter("/Pump");  // a second collider of the same bus
        r.run(1.2);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
    }
    {
        RouteWorld r(5, 0);
        r.enter("/Coin1");
        r.enter("/Coin1");
        r.run(0.1);
        EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 25);
    }
    {
        RouteWorld r(0, 0);
        r.enter("/Parking");
        r.enter("/Parking");
        // Just past the 1.5 seconds at which the door opens, and long before it closes, so exactly
        // one sound is due.
        r.run(1.56);
        EXPECT_EQ(r.doorSounds(), 1);
    }
}

TEST(RouteModeContactVolumes, OtherTagsDoNothing) {
    RouteWorld r(0, 0);
    r.enter("/Untagged");
    // Longer than the level 0 boarding stop of 9.5 seconds and its drop-off of 10.
    r.run(12);
    EXPECT_TRUE(r.shown("/Untagged"));
    EXPECT_FALSE(r.kinematic());
    EXPECT_TRUE(r.shown("/Canvas/UI"));
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);
}
