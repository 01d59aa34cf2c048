/*
 * Drives the garage screen without a window. A test seeds the in-memory store, the static _index
 * and the price list, and then open() builds a scene around one VehicleSelection_Lumbrix and runs
 * its first frame. After that the test calls the component's button methods directly and reads the
 * result from active flags, label texts, stored keys and the recorded log. The store and _index
 * live outside the world, so their starting values must be in place before open(). Buying an
 * affordable vehicle is work of the frame, so a step has to pass between moving to a vehicle and
 * checking that it is owned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// A garage of vehicles priced 0 (index 0), 8000, 3000, with two avatar and two flag pictures.
struct GarageTest : ::testing::Test {
    // Declared before the world, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;
    // The scene builder reads this list through the fixture, so a test that needs another price
    // assigns it before open(). Its length also sets how many vehicles, cards and tags are
    // created.
    std::vector<int> prices{500, 8000, 3000};

    // A static outlives the fixture, so without these resets the vehicle chosen by one test would
    // be the starting vehicle of the next.
    void SetUp() override { VehicleSelection_Lumbrix::_index = 0; }
    void TearDown() override { VehicleSelection_Lumbrix::_index = 0; }

    void open() {
        t = std::make_unique<TestWorld>();
        // A value other than 1 is needed so that StartRunsAtFullSpeedAndNeverSleeps can tell that
        // the start sets the scale.
        t->world.time().timeScale = 0.25f;  // as a paused level may leave it
        t->world.scenes().registerScene("Garage", [this](World& w) {
            GameObject& garage = w.create("Garage");
            auto& g = garage.addComponent<VehicleSelection_Lumbrix>();
            for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
                // The per-vehicle lists grow in the same pass, so one index means the same vehicle
                // in all of them, and the object name ends in that index for shown() to look up.
                g.Vehicle.push_back(w.create("Vehicle" + std::to_string(i)).ref());
                g.Spec.push_back(w.create("Spec" + std::to_string(i)).ref());
                g.price_tag.push_back(w.create("Tag" + std::to_string(i)).ref());
                g.buy_pnl.push_back(w.create("ForSale" + std::to_string(i)).ref());
                g.VehiclePrice.push_back(prices[static_cast<size_t>(i)]);
            }
            for (int i = 0; i < 2; ++i) {
                g.Panel.push_back(w.create("Panel" + std::to_string(i)).ref());
                g.Profile_Pic.push_back(w.create("Pic" + std::to_string(i)).ref());
                g.Flag_pic.push_back(w.create("Flag" + std::to_string(i)).ref());
            }
            g.next_button = w.create("Next").ref();
            g.EarningTxt = &w.create("Earning").addComponent<Text>();
            g.user_name = &w.create("User").addComponent<Text>();
            g.price = &w.create("Price").addComponent<Text>();
            g.MainMenuPanel = w.create("MainMenuPanel").ref();
            g.modeselection_pnl = w.create("ModePanel").ref();
            // The panel is the object that carries the script, so hiding the panel also switches
            // off the script's own object.
            g.garage_pnls = garage.ref();
        });
        t->world.scenes().load("Garage");
        // The first frame already buys the selected vehicle if the cash covers it, so a test that
        // wants it unbought needs too little cash or an ownership key set beforehand.
        t->step();
    }
    VehicleSelection_Lumbrix& garage() { return *t->world.find("/Garage")->getComponent<VehicleSelection_Lumbrix>(); }
    // Reads the object's own flag, which is enough here because the objects stand at the top level
    // with no parent to hide them. The name must exist, since the result is used unchecked.
    bool shown(const std::string& name) { return t->world.find("/" + name)->activeSelf(); }
    std::string text(const std::string& name) { return t->world.find("/" + name)->getComponent<Text>()->text; }
    // Exactly one of Vehicle0.., Spec0.. shown, the one at `index`.
    void expectCard(int index) {
        for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
            EXPECT_EQ(shown("Vehicle" + std::to_string(i)), i == index) << "vehicle " << i;
            EXPECT_EQ(shown("Spec" + std::to_string(i)), i == index) << "card " << i;
        }
    }
};

// Cash 0 is short of 500, so the first frame cannot buy vehicle 0. skp() then grants it without
// payment.
TEST_F(GarageTest, EmptyStoreFirstVehicleNotOwnedUntilSkp) {
    prices[0] = 500;
    open();
    EXPECT_EQ(PrefStore::GetInt("Vehicle0"), 0);
    EXPECT_FALSE(shown("Next"));
    EXPECT_TRUE(shown("Tag0"));
    EXPECT_EQ(text("Price"), "500");
    EXPECT_EQ(text("Earning"), "0");
    expectCard(0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown("ForSale" + std::to_string(i)), i == 0) << "for sale " << i;

    garage().skp();
    EXPECT_EQ(PrefStore::GetInt("Vehicle0"), 1);
    EXPECT_TRUE(shown("Next"));
    EXPECT_EQ(text("Price"), "");
    EXPECT_TRUE(shown("Tag0")) << "the tag stays, with an empty price";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(shown("ForSale" + std::to_string(i))) << "nothing left to buy";
    // One more frame must not charge for the granted vehicle: the cash stays 0 and does not become
    // -500.
    t->step();
    EXPECT_EQ(PrefStore::GetInt("TotalCash"), 0);
}

// Cash 0 covers price 0, so the ordinary purchase path runs in the first frame and logs "cong". A
// purchase hides the tag, while skp() leaves it up.
TEST_F(GarageTest, FreeVehicleIsBoughtInTheFirstFrame) {
    prices[0] = 0;
    open();
    EXPECT_EQ(PrefStore::GetInt("Vehicle0"), 1);
    EXPECT_TRUE(shown("Next"));
    EXPECT_FALSE(shown("Tag0"));
    EXPECT_TRUE(t->logged("cong"));
}

TEST_F(GarageTest, SteppingOntoAnAffordableVehicleBuysItAtOnce) {
    PrefStore::SetInt("TotalCash", 10000);
    // Marking vehicle 0 as owned keeps the opening frame from spending 500 on it. Otherwise 10000
    // would drop to 9500 first and end at 1500, not 2000.
    PrefStore::SetInt("Vehicle0", 1);
    open();
    garage().Right();
    EXPECT_EQ(VehicleSelection_Lumbrix::_index, 1);
    // Right() refreshes the labels and cards at once but leaves the purchase to the next frame.
    EXPECT_FALSE(shown("Next")) << "not bought before the frame runs";
    EXPECT_EQ(text("Price"), "8000");
    t->step();
    EXPECT_EQ(PrefStore::GetInt("TotalCash"), 2000);
    EXPECT_EQ(PrefStore::GetInt("Vehicle1"), 1);
    EXPECT_TRUE(shown("Next"));
    EXPECT_FALSE(shown("Tag1"));
    EXPECT_EQ(text("Earning"), "2000");
    EXPECT_EQ(text("Price"), "");
    expectCard(1);
    // Bought once only.
    t->step();
    EXPECT_EQ(PrefStore::GetInt("TotalCash"), 2000);
}

TEST_F(GarageTest, TooLittleCashShowsPriceAndNoNextButton) {
    PrefStore::SetInt("TotalCash", 1000);
    // Set before open() so that the screen starts on vehicle 1 and no move is needed.
    VehicleSelection_Lumbrix::_index = 1;
    open();
    EXPECT_EQ(text("Price"), "8000");
    EXPECT_TRUE(shown("Tag1"));
    EXPECT_FALSE(shown("Next"));
    garage().Buy();
    EXPECT_TRUE(t->logged("low"));
    EXPECT_FALSE(t->logged("cong"));
    EXPECT_EQ(PrefStore::GetInt("TotalCash"), 1000);
    EXPECT_EQ(PrefStore::GetInt("Vehicle1"), 0);
    // GetInt gives 0 for a missing key as well as for a stored 0, so HasKey is what shows that a
    // refused purchase writes nothing.
    EXPECT_FALSE(PrefStore::HasKey("Vehicle1"));
    EXPECT_FALSE(shown("Next"));
}

// 9000 would cover the price of 8000, so ownership alone is what stops the charge, and neither
// message is logged.
TEST_F(GarageTest, BuyingAnOwnedVehicleChargesNothing) {
    PrefStore::SetInt("TotalCash", 9000);
    PrefStore::SetInt("Vehicle1", 1);
    VehicleSelection_Lumbrix::_index = 1;
    open();
    garage().Buy();
    EXPECT_EQ(PrefStore::GetInt("TotalCash"), 9000);
    EXPECT_FALSE(t->logged("cong"));
    EXPECT_FALSE(t->logged("low"));
}

TEST_F(GarageTest, ExactCashBuysAndLeavesZero) {
    PrefStore::SetInt("TotalCash", 3000);
    VehicleSelection_Lumbrix::_index = 2;
    open();
    // The comparison includes equality: 3000 against 3000 buys and leaves 0.
    EXPECT_EQ(PrefStore::GetInt("TotalCash"), 0);
    EXPECT_EQ(PrefStore::GetInt("Vehicle2"), 1);
    // The key ends in the plain index, with no padding.
    EXPECT_FALSE(PrefStore::HasKey("Vehicle02"));
}

TEST_F(GarageTest, LeftAndRightWrapAround) {
    // With no cash nothing gets bought, so the price label keeps showing a number for all three
    // vehicles.
    PrefStore::SetInt("TotalCash", 0);
    prices = {500, 8000, 3000};
    open();
    struct Case { int from; bool right; int to; };
    // The last two cases start outside 0..2. An overshoot goes to the opposite end and is not
    // taken modulo the count: 7 moved right is 8, which modulo 3 would be 2, but the result must
    // be 0.
    const Case cases[] = {{0, false, 2}, {2, true, 0}, {1, true, 2}, {1, false, 0}, {2, false, 1}, {-3, false, 2}, {7, true, 0}};
    for (const Case& c : cases) {
        VehicleSelection_Lumbrix::_index = c.from;
        if (c.right)
            garage().Right();
        else
            garage().Left();
        // No frame runs inside the loop, so index, cards and price must all be right as soon as
        // Left() or Right() returns.
        EXPECT_EQ(VehicleSelection_Lumbrix::_index, c.to) << "from " << c.from << (c.right ? " right" : " left");
        expectCard(c.to);
        EXPECT_EQ(text("Price"), std::to_string(prices[static_cast<size_t>(c.to)]));
    }
}

TEST_F(GarageTest, ProfileLabelsAndPicturesFollowTheStore) {
    PrefStore::SetString("Name", "Ana");
    // PIC and flag get different values, so reading one key for both picture lists would show up.
    PrefStore::SetInt("PIC", 1);
    PrefStore::SetInt("flag", 0);
    open();
    EXPECT_EQ(text("User"), "Ana");
    EXPECT_FALSE(shown("Pic0"));
    EXPECT_TRUE(shown("Pic1"));
    EXPECT_TRUE(shown("Flag0"));
    EXPECT_FALSE(shown("Flag1"));
    PrefStore::SetInt("flag", 1);
    PrefStore::SetString("Name", "Bo");
    // The store was changed after opening, so the new flag and name can only appear if the frame
    // reads the store again.
    t->step();
    EXPECT_FALSE(shown("Flag0"));
    EXPECT_TRUE(shown("Flag1"));
    EXPECT_EQ(text("User"), "Bo");
}

TEST_F(GarageTest, PanelButtons) {
    open();
    garage().Ok();
    EXPECT_FALSE(shown("Panel0"));
    EXPECT_FALSE(shown("Panel1"));

    garage().SelectVehicle();
    EXPECT_FALSE(shown("Garage"));
    EXPECT_TRUE(shown("ModePanel"));

    // SelectVehicle() has hidden the garage and the menu panel was created active, so both are
    // flipped by hand to make the two effects of Back() visible.
    t->world.find("/Garage")->setActive(true);
    t->world.find("/MainMenuPanel")->setActive(false);
    garage().Back();
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("Garage"));
}

TEST_F(GarageTest, HomeLoadsSplashAndAdIsGated) {
    open();
    garage().Home();
    // Stops the test before back() is used on an empty list.
    ASSERT_FALSE(t->world.scenes().requests().empty());
    EXPECT_EQ(t->world.scenes().requests().back(), "SPLASH");

    // The memory flag is consulted at the time of the call: the same method records no ad while it
    // is false and one once it is true.
    t->rec.ads.ram_ok = false;
    garage().ad();
    EXPECT_EQ(t->rec.ads.count("interstitial"), 0);
    t->rec.ads.ram_ok = true;
    garage().ad();
    EXPECT_EQ(t->rec.ads.count("interstitial"), 1);
}

TEST_F(GarageTest, StartRunsAtFullSpeedAndNeverSleeps) {
    open();
    EXPECT_EQ(t->rec.app.sleepTimeout, -1);
    EXPECT_FLOAT_EQ(t->world.time().timeScale, 1.0f);
}

} // namespace
