/*
 * Tests two separate profile screens whose class names differ only in case and which save under
 * different keys: PROFILE uses Name, cuntry, PIC and flag, while Profile uses PlayerName, Gender
 * and Profile. PROFILE stores typed texts on every frame and a pick at once; Profile holds edits
 * back until save() is called. In both fixtures the store lasts for the whole test while open()
 * builds a new world, so a test fills the store first, then opens the screen, and may open it
 * again to repeat the start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/PROFILE.h"
#include "frontend/Profile.h"
#include "modes/ModeSceneKit.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Swaps the last two arguments of modetest::make, so active can be given without a parent. Without
// a parent the object sits at the root, where the "/Name" paths below look for it.
ObjectRef make(World& w, const std::string& name, bool active = true, ObjectRef parent = {}) {
    return modetest::make(w, name, parent, active).ref();
}

// ---- PROFILE: name, country, avatar and flag ------------------------------

struct ProfileScreenTest : ::testing::Test {
    // Length of both frame rows and of the string from frames(), so valid choices run from 0 to 4.
    static constexpr int kPictures = 5;
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    // Profile_Int is static and outlives the world, so without a reset a pick made in one test
    // would still be there in the next.
    void SetUp() override { PROFILE::Profile_Int = 0; }
    void TearDown() override { PROFILE::Profile_Int = 0; }

    // On a second call the new world is built before the old one is released. Both use the same
    // store, so choices saved earlier are there for the new start.
    void open() {
        t = std::make_unique<TestWorld>([](World& w) {
            GameObject& o = w.create("Profile");
            auto& s = o.addComponent<PROFILE>();
            s.main_profile_pnl = make(w, "Form", false);
            s.profile_pnls = make(w, "AvatarGrid", false);
            s.flag_pnls = make(w, "FlagGrid", false);
            s.Fild_name = make(w, "NameField");
            s.Fild_name->addComponent<InputField>();
            s.Fild_country = make(w, "CountryField");
            s.Fild_country->addComponent<InputField>();
            for (int i = 0; i < kPictures; ++i) {
                s.img_fram.push_back(make(w, "ImgFrame" + std::to_string(i), false));
                s.flag_fram.push_back(make(w, "FlagFrame" + std::to_string(i), false));
            }
        });
    }
    PROFILE& screen() { return *t->world.find("/Profile")->getComponent<PROFILE>(); }
    bool shown(const std::string& path) { return t->world.find(path)->activeSelf(); }
    InputField& field(const std::string& path) { return *t->world.find(path)->getComponent<InputField>(); }
    // "1" for each highlighted frame of a row, "0" for the others.
    std::string frames(const std::string& prefix) {
        // Character i stands for frame i, counted from 0: with only frame 3 shown the result is
        // "00010".
        std::string out;
        for (int i = 0; i < kPictures; ++i) out += shown("/" + prefix + std::to_string(i)) ? '1' : '0';
        return out;
    }
};

// The values are stored before open() because the start code reads them. PIC 2 lights the third
// avatar frame, "00100", and flag 4 the last flag frame, "00001".
TEST_F(ProfileScreenTest, StartShowsTheFormWithTheSavedTextsAndChoices) {
    PrefStore::SetString("Name", "Ana");
    PrefStore::SetString("cuntry", "Chile");
    PrefStore::SetInt("PIC", 2);
    PrefStore::SetInt("flag", 4);
    open();
    EXPECT_TRUE(shown("/Form"));
    EXPECT_EQ(t->rec.app.sleepTimeout, -1);
    EXPECT_EQ(field("/NameField").text, "Ana");
    EXPECT_EQ(field("/CountryField").text, "Chile");
    EXPECT_EQ(frames("ImgFrame"), "00100");
    EXPECT_EQ(frames("FlagFrame"), "00001");
    EXPECT_EQ(t->warnings(), 0);
}

// A missing choice differs from choice 0: here no frame is lit, while Get_flag(0) in a later test
// lights the first one. Name is written even though nothing was typed, because the field is saved
// on every frame.
TEST_F(ProfileScreenTest, AFirstStartHighlightsNoFrameAndSavesTheEmptyName) {
    open();
    EXPECT_EQ(frames("ImgFrame"), "00000");
    EXPECT_EQ(frames("FlagFrame"), "00000");
    EXPECT_TRUE(PrefStore::HasKey("Name"));
    EXPECT_EQ(PrefStore::GetString("Name"), "");
    EXPECT_FALSE(PrefStore::HasKey("PIC")) << "no avatar is chosen for the player";
}

// The text is set directly on the field, without a change event, and one step is enough to bring
// it into the store.
TEST_F(ProfileScreenTest, TypingIsSavedEveryFrame) {
    open();
    for (const char* typed : {"B", "Bo", "Bob"}) {
        field("/NameField").text = typed;
        field("/CountryField").text = std::string(typed) + "land";
        t->step();
        EXPECT_EQ(PrefStore::GetString("Name"), typed);
        EXPECT_EQ(PrefStore::GetString("cuntry"), std::string(typed) + "land");
    }
    field("/NameField").text = "";
    t->step();
    EXPECT_EQ(PrefStore::GetString("Name"), "") << "clearing the field clears the name";
}

// No step follows the picks, so both methods must save the index and move the highlight before
// they return. Both also put the index in Profile_Int, which goes from 3 to 0 here and does not
// tell which row was used.
TEST_F(ProfileScreenTest, PickingAnAvatarOrFlagSavesItAndMovesTheHighlight) {
    PrefStore::SetInt("PIC", 1);
    open();
    screen().Get_profile(3);
    EXPECT_EQ(PrefStore::GetInt("PIC"), 3);
    EXPECT_EQ(PROFILE::Profile_Int, 3);
    EXPECT_EQ(frames("ImgFrame"), "00010") << "the old highlight goes";
    screen().Get_flag(0);
    EXPECT_EQ(PrefStore::GetInt("flag"), 0);
    EXPECT_EQ(PROFILE::Profile_Int, 0);
    EXPECT_EQ(frames("FlagFrame"), "10000");
    EXPECT_EQ(frames("ImgFrame"), "00010") << "the flag row does not touch the avatar row";
}

TEST_F(ProfileScreenTest, StepsMoveBetweenFormAndGrids) {
    struct Case {
        void (PROFILE::*op)();
        bool form, avatars, flags;
    };
    // Save_Load_img shows both grids together, while the edit methods show one each. The form is
    // hidden in all three cases, and because the start code shows it, each case opens a new world.
    for (Case c : {Case{&PROFILE::Save_Load_img, false, true, true},
                   Case{&PROFILE::edit_img, false, true, false},
                   Case{&PROFILE::edit_flag, false, false, true}}) {
        open();
        (screen().*c.op)();
        EXPECT_EQ(shown("/Form"), c.form);
        EXPECT_EQ(shown("/AvatarGrid"), c.avatars);
        EXPECT_EQ(shown("/FlagGrid"), c.flags);
    }
    open();
    screen().Save_Load_img();
    EXPECT_EQ(PrefStore::GetInt("Profile_ok"), 1);
    // Closes both grids that Save_Load_img has just opened.
    screen().Save_Load_flag();
    EXPECT_FALSE(shown("/AvatarGrid"));
    EXPECT_FALSE(shown("/FlagGrid"));
}

TEST_F(ProfileScreenTest, SetvalueAsksForThePolicyPanelAgain) {
    // Starts from 2 so that the 1 written by setvalue() can be told from the old value.
    PrefStore::SetInt("permission", 2);
    open();
    screen().setvalue();
    EXPECT_EQ(PrefStore::GetInt("permission"), 1);
}

// ---- Profile: name, gender and avatar of scene "Privicypanel" ----------------

struct ProfileCardTest : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    // `marks` is the editor state of the two gender check marks.
    void open(bool marks = false) {
        t = std::make_unique<TestWorld>([marks](World& w) {
            GameObject& o = w.create("Profile");
            auto& s = o.addComponent<Profile>();
            s.Nametext = &w.create("NameInput").addComponent<InputField>();
            s.Nameholder = &w.create("CardName").addComponent<Text>();
            s.Menunameholder = &w.create("MenuName").addComponent<Text>();
            s.garagenameholder = &w.create("GarageName").addComponent<Text>();
            s.ProfilePanel = make(w, "Card", false);
            s.editprofilepnl = make(w, "Edit", false);
            s.mainpnl = make(w, "Main");
            s.pfEMAILE = make(w, "Card2", false);
            // The images are created here and then fetched by path, so the names must match in
            // both places.
            for (const char* n : {"CardImage", "MenuImage", "GarageImage", "EditImage", "Image2"})
                w.create(n).addComponent<Image>();
            s.ProfileImage = w.find("/CardImage")->getComponent<Image>();
            s.MenuProfileImage = w.find("/MenuImage")->getComponent<Image>();
            s.garageimage = w.find("/GarageImage")->getComponent<Image>();
            s.Imagepro = w.find("/EditImage")->getComponent<Image>();
            s.IMAGE2 = w.find("/Image2")->getComponent<Image>();
            // Four sprites, so avatar indexes run from 0 to 3 and the 3 picked in the save test is
            // the last one.
            for (int i = 0; i < 4; ++i) s.Picture.push_back(Sprite{"avatar_" + std::to_string(i)});
            // The order matters: Gender 1 belongs to the first mark and 2 to the second.
            s.CheckMarkGender.push_back(make(w, "Male", marks));
            s.CheckMarkGender.push_back(make(w, "Female", marks));
            s.profilbtn = &o.addComponent<Animator>();
        });
    }
    Profile& card() { return *t->world.find("/Profile")->getComponent<Profile>(); }
    bool shown(const std::string& path) { return t->world.find(path)->activeSelf(); }
    std::string text(const std::string& path) { return t->world.find(path)->getComponent<Text>()->text; }
    std::string sprite(const std::string& path) { return t->world.find(path)->getComponent<Image>()->sprite.name; }
};

// The row for 2 starts with both marks on and must end with just the second, so the other mark has
// to be switched off. Gender 0 leaves the marks as the editor set them, which is why it has two
// rows, one with both on and one with both off. With 7, which belongs to no mark, neither comes
// on.
TEST_F(ProfileCardTest, StartShowsTheSavedNameAndGender) {
    struct Case {
        int gender;
        bool editorMarks, male, female;
    };
    for (Case c : {Case{1, false, true, false}, Case{2, true, false, true}, Case{0, true, true, true},
                   Case{0, false, false, false}, Case{7, false, false, false}}) {
        SCOPED_TRACE("Gender " + std::to_string(c.gender));
        PrefStore::SetString("PlayerName", "Rui");
        PrefStore::SetInt("Gender", c.gender);
        open(c.editorMarks);
        for (const char* label : {"/CardName", "/MenuName", "/GarageName"}) EXPECT_EQ(text(label), "Rui") << label;
        EXPECT_EQ(shown("/Male"), c.male);
        EXPECT_EQ(shown("/Female"), c.female);
        EXPECT_FALSE(card().m);
        EXPECT_FALSE(card().f);
    }
}

// Follows one edit from the form to the store. Picking an avatar changes the card, garage and edit
// images right away, but the menu image and the stored avatar wait for save().
TEST_F(ProfileCardTest, SaveWritesTheFormAndShowsItInMenuAndGarage) {
    open();
    // Without an argument this opens the edit form and stops the button animation; the overload
    // with a number, used below, picks an avatar.
    card().SelectProfile();
    EXPECT_TRUE(shown("/Edit"));
    EXPECT_FALSE(shown("/Main"));
    EXPECT_FALSE(card().profilbtn->enabled());

    card().Nametext->text = "Mia";
    card().Gender(2);
    card().SelectProfile(3);
    for (const char* img : {"/CardImage", "/GarageImage", "/EditImage", "/Image2"}) EXPECT_EQ(sprite(img), "avatar_3") << img;
    EXPECT_EQ(sprite("/MenuImage"), "") << "the menu shows the avatar only once saved";
    EXPECT_FALSE(PrefStore::HasKey("Profile"));

    // Any value but 0 would do; it makes the reset done by save() visible.
    PrefStore::SetInt("Setit", 5);
    card().save();
    EXPECT_EQ(PrefStore::GetString("PlayerName"), "Mia");
    EXPECT_EQ(card().PlayerName, "Mia");
    EXPECT_EQ(PrefStore::GetInt("Gender"), 2);
    EXPECT_EQ(PrefStore::GetInt("Profile"), 3);
    EXPECT_EQ(PrefStore::GetInt("Setit"), 0);
    EXPECT_EQ(sprite("/MenuImage"), "avatar_3");
    EXPECT_EQ(text("/MenuName"), "Mia");
    EXPECT_EQ(text("/GarageName"), "Mia");
    EXPECT_FALSE(shown("/Edit"));
    EXPECT_EQ(t->warnings(), 0);
}

// Renaming on a later visit must not reset the gender and avatar saved before.
TEST_F(ProfileCardTest, SavingOnlyANewNameKeepsTheSavedGenderAndAvatar) {
    PrefStore::SetString("PlayerName", "Old");
    PrefStore::SetInt("Gender", 1);
    PrefStore::SetInt("Profile", 2);
    open();
    // Only the name is edited. Neither Gender() nor SelectProfile() is called, so save() has to
    // carry over the stored gender 1 and avatar 2 instead of writing defaults.
    card().Nametext->text = "New";
    card().save();
    EXPECT_EQ(PrefStore::GetString("PlayerName"), "New");
    EXPECT_EQ(PrefStore::GetInt("Gender"), 1);
    EXPECT_EQ(PrefStore::GetInt("Profile"), 2);
    EXPECT_EQ(sprite("/MenuImage"), "avatar_2");
}

// Mmm() and Fmm() leave a request that is acted on in the next frame, hence the step before the
// checks. With both pending, Card2 is shown and Card is not.
TEST_F(ProfileCardTest, CardRequestsShowTheirPanelEveryFrameAndTheSecondWins) {
    struct Case {
        bool m, f;
        bool card, card2;
    };
    for (Case c : {Case{true, false, true, false}, Case{false, true, false, true}, Case{true, true, false, true},
                   Case{false, false, false, false}}) {
        SCOPED_TRACE(std::string("m ") + (c.m ? "on" : "off") + ", f " + (c.f ? "on" : "off"));
        open();
        // The edit form is built hidden, so it is shown by hand to see a card close it. In the row
        // without requests it must stay open.
        t->world.find("/Edit")->setActive(true);
        if (c.m) card().Mmm();
        if (c.f) card().Fmm();
        t->step();
        EXPECT_EQ(shown("/Card"), c.card);
        EXPECT_EQ(shown("/Card2"), c.card2);
        EXPECT_EQ(shown("/Edit"), !(c.m || c.f)) << "either card closes the edit form";
    }
    open();
    card().Mmm();
    card().Fmm();
    // Withdraws the request from Fmm(), so the one from Mmm() is left alone and Card comes up.
    card().Save2();
    t->step();
    EXPECT_TRUE(shown("/Card"));
    card().Save1();
    // Save1() has dropped the request from Mmm(). Were it still pending, the next frame would show
    // the card again after this line hides it.
    t->world.find("/Card")->setActive(false);
    t->step();
    EXPECT_FALSE(shown("/Card")) << "a cleared request stops showing the card";
}

// Only the label on the card is blanked. The menu label and the stored name keep the old name, as
// nothing has been saved.
TEST_F(ProfileCardTest, EditingTheNameClearsTheCardLabel) {
    PrefStore::SetString("PlayerName", "Rui");
    open();
    card().whenNAmeEdit();
    EXPECT_EQ(text("/CardName"), "");
    EXPECT_EQ(text("/MenuName"), "Rui");
    EXPECT_EQ(PrefStore::GetString("PlayerName"), "Rui");
}

}  // namespace
