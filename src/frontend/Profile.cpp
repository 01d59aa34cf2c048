/*
 * Keeps a draft of the player's name, gender and avatar in fields and writes it to PrefStore in
 * save. start loads the draft and fills the labels, Gender and SelectProfile(int) change it, and
 * save stores it and refreshes the menu and garage from the stored values. Panel switching runs
 * beside this: Mmm and Fmm raise a flag that update acts on every frame until Save1 or Save2
 * lowers it.
 */
#include "frontend/Profile.h"

#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

void Profile::start() {
    m = false;
    f = false;
    // The form starts from what is saved, so saving only a new name keeps the
    // saved gender and avatar instead of writing 0 over them.
    PlayerName = PrefStore::GetString(Keys::PlayerName);
    GenderStatus = PrefStore::GetInt(Keys::Gender);
    ProfileIndex = PrefStore::GetInt(Keys::Profile);

    Nameholder->text = PrefStore::GetString(Keys::PlayerName);
    Menunameholder->text = PrefStore::GetString(Keys::PlayerName);
    garagenameholder->text = PrefStore::GetString(Keys::PlayerName);

    // 1 marks entry 0 and 2 marks entry 1; with any other value, such as 0, both marks stay as the
    // scene set them.
    const int gender = PrefStore::GetInt(Keys::Gender);
    if (gender == 1) {
        CheckMarkGender[0]->setActive(true);
        CheckMarkGender[1]->setActive(false);
    } else if (gender == 2) {
        CheckMarkGender[0]->setActive(false);
        CheckMarkGender[1]->setActive(true);
    }
}

// With both requests set, the second card wins.
void Profile::update() {
    // A raised flag switches the editor off again each frame, so it must be lowered before
    // SelectProfile() can keep that panel open.
    if (m) {
        ProfilePanel->setActive(true);
        editprofilepnl->setActive(false);
        pfEMAILE->setActive(false);
    }
    if (f) {
        ProfilePanel->setActive(false);
        pfEMAILE->setActive(true);
        editprofilepnl->setActive(false);
    }
}

void Profile::Gender(int G) { GenderStatus = G; }

void Profile::SelectProfile() {
    editprofilepnl->setActive(true);
    mainpnl->setActive(false);
    profilbtn->setEnabled(false);
}

// Previews the avatar before it is saved; MenuProfileImage waits for save. pro indexes Picture
// directly, so it must lie within that array.
void Profile::SelectProfile(int pro) {
    ProfileIndex = pro;
    ProfileImage->sprite = Picture[pro];
    garageimage->sprite = Picture[pro];
    Imagepro->sprite = Picture[pro];
    IMAGE2->sprite = Picture[pro];
}

void Profile::save() {
    PlayerName = Nametext->text;
    PrefStore::SetString(Keys::PlayerName, PlayerName);
    PrefStore::SetInt(Keys::Gender, GenderStatus);
    PrefStore::SetInt(Keys::Profile, ProfileIndex);
    PrefStore::SetInt(Keys::Setit, 0);
    // Reads back what was just stored, so the writes above must come first.
    MenuProfileImage->sprite = Picture[PrefStore::GetInt(Keys::Profile)];
    garageimage->sprite = Picture[PrefStore::GetInt(Keys::Profile)];
    Menunameholder->text = PrefStore::GetString(Keys::PlayerName);
    garagenameholder->text = PrefStore::GetString(Keys::PlayerName);
    editprofilepnl->setActive(false);
}

void Profile::Mmm() { m = true; }
void Profile::Fmm() { f = true; }
// Lowering the flag only stops update from forcing the card; the panels stay as they are.
void Profile::Save1() { m = false; }
void Profile::Save2() { f = false; }

// Blanks the card label only; the stored name and the other two labels keep their text.
void Profile::whenNAmeEdit() { Nameholder->text = ""; }

void Profile::describe(cw::ClassBuilder<Profile>& c) {
    using M = Profile;
    // Two operations share a name; a binding picks one by its arguments.
    c.field("Nametext", &M::Nametext).field("Nameholder", &M::Nameholder)
        .field("Menunameholder", &M::Menunameholder).field("garagenameholder", &M::garagenameholder)
        .field("ProfilePanel", &M::ProfilePanel).field("editprofilepnl", &M::editprofilepnl)
        .field("mainpnl", &M::mainpnl).field("pfEMAILE", &M::pfEMAILE)
        .field("ProfileImage", &M::ProfileImage).field("MenuProfileImage", &M::MenuProfileImage)
        .field("garageimage", &M::garageimage).field("Imagepro", &M::Imagepro).field("IMAGE2", &M::IMAGE2)
        .field("Picture", &M::Picture).field("CheckMarkGender", &M::CheckMarkGender)
        .field("profilbtn", &M::profilbtn).field("PlayerName", &M::PlayerName)
        .field("GenderStatus", &M::GenderStatus).field("ProfileIndex", &M::ProfileIndex)
        .field("m", &M::m).field("f", &M::f)
        .op("Gender", &M::Gender)
        .op("SelectProfile", static_cast<void (M::*)()>(&M::SelectProfile))
        .op("SelectProfile", static_cast<void (M::*)(int)>(&M::SelectProfile))
        .op("save", &M::save).op("Mmm", &M::Mmm).op("Fmm", &M::Fmm).op("Save1", &M::Save1)
        .op("Save2", &M::Save2).op("whenNAmeEdit", &M::whenNAmeEdit);
}

CW_REGISTER(Profile);
