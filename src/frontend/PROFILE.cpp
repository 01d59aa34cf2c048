/*
 * Edits the player's name, country, avatar and flag, with PrefStore as the single lasting copy.
 * start fills the input fields from the stored texts, and update writes the fields back every
 * frame, so no save button is needed for them. Picking a picture stores its index at once and
 * moves the highlight frame. The remaining methods switch between the main, avatar and flag
 * panels.
 */
#include "frontend/PROFILE.h"

#include "frontend/MenuWidgets.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

int PROFILE::Profile_Int = 0;

void PROFILE::start() {
    main_profile_pnl->setActive(true);
    app().sleepTimeout = -1;
    // The fields must be filled before the first update; otherwise update would overwrite the
    // stored name and country with whatever text the scene holds.
    Fild_name->getComponent<cw::InputField>()->text = PrefStore::GetString(Keys::Name);
    Fild_country->getComponent<cw::InputField>()->text = PrefStore::GetString(Keys::cuntry);
    // Frames of a choice never made keep their editor state.
    if (PrefStore::HasKey(Keys::PIC)) img_fram[PrefStore::GetInt(Keys::PIC)]->setActive(true);
    if (PrefStore::HasKey(Keys::flag)) flag_fram[PrefStore::GetInt(Keys::flag)]->setActive(true);
}

void PROFILE::update() {
    PrefStore::SetString(Keys::Name, Fild_name->getComponent<cw::InputField>()->text);
    PrefStore::SetString(Keys::cuntry, Fild_country->getComponent<cw::InputField>()->text);
}

// Get is used both as the stored index and as the position in img_fram, so the button numbers must
// follow the array order.
void PROFILE::Get_profile(int Get) {
    Profile_Int = Get;
    PrefStore::SetInt(Keys::PIC, Get);
    menu::showOnly(img_fram, Get);
}

void PROFILE::Get_flag(int Get) {
    // Both pickers share Profile_Int. After Get_profile(2) and Get_flag(5) it holds 5, while PIC
    // still holds 2, so read the keys when you need one particular choice.
    Profile_Int = Get;
    PrefStore::SetInt(Keys::flag, Get);
    menu::showOnly(flag_fram, Get);
}

void PROFILE::Save_Load_img() {
    PrefStore::SetInt(Keys::Profile_ok, 1);
    main_profile_pnl->setActive(false);
    profile_pnls->setActive(true);
    flag_pnls->setActive(true);
}

void PROFILE::Save_Load_flag() {
    profile_pnls->setActive(false);
    flag_pnls->setActive(false);
}

void PROFILE::edit_img() {
    profile_pnls->setActive(true);
    main_profile_pnl->setActive(false);
}

// Hides the avatar panel too, so the flag grid is not shown together with it; edit_img leaves the
// flag panel as it is.
void PROFILE::edit_flag() {
    flag_pnls->setActive(true);
    profile_pnls->setActive(false);
    main_profile_pnl->setActive(false);
}

void PROFILE::setvalue() { PrefStore::SetInt(Keys::permission, 1); }

// The name and country are already saved every frame.
void PROFILE::Save_name() {}
void PROFILE::Save_cuntry() {}

void PROFILE::describe(cw::ClassBuilder<PROFILE>& c) {
    using M = PROFILE;
    // The two empty save methods are registered as well, so a call to them by name still finds an
    // operation.
    c.field("profile_pnls", &M::profile_pnls).field("flag_pnls", &M::flag_pnls)
        .field("main_profile_pnl", &M::main_profile_pnl).field("Fild_name", &M::Fild_name)
        .field("Fild_country", &M::Fild_country).field("img_fram", &M::img_fram).field("flag_fram", &M::flag_fram)
        .op("Get_profile", &M::Get_profile).op("Get_flag", &M::Get_flag).op("Save_Load_img", &M::Save_Load_img)
        .op("Save_Load_flag", &M::Save_Load_flag).op("edit_img", &M::edit_img).op("edit_flag", &M::edit_flag)
        .op("setvalue", &M::setvalue).op("Save_name", &M::Save_name).op("Save_cuntry", &M::Save_cuntry)
        .staticField("Profile_Int", &M::Profile_Int);
}

CW_REGISTER(PROFILE);
