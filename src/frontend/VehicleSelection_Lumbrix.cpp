/*
 * Runs the garage: stepping through vehicles, buying them and leaving for another panel or scene.
 * The static _index says which vehicle is current, while cash and ownership are kept in PrefStore.
 * Left, Right, Buy and skp change one of these and then call SetVehicle, which redraws the panel
 * from them. Each frame update also buys the current vehicle if the cash allows, and refreshes the
 * flag, picture and name.
 */
#include "frontend/VehicleSelection_Lumbrix.h"

#include <string>

#include "frontend/MenuWidgets.h"
#include "platform/Scenes.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

int VehicleSelection_Lumbrix::_index = 0;

namespace {
// Only a stored 1 means owned; any other value leaves the vehicle for sale.
bool owned(int index) { return PrefStore::GetInt(indexedKey(Keys::Prefix::Vehicle, index)) == 1; }
} // namespace

void VehicleSelection_Lumbrix::start() {
    time().timeScale = 1;
    app().sleepTimeout = -1;  // never sleep
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    // _index is static and is not reset here, so the garage opens on the vehicle chosen last.
    SetVehicle();
}

void VehicleSelection_Lumbrix::update() {
    // A vehicle the player can afford is bought the moment it is shown.
    if (!owned(_index) && PrefStore::GetInt(Keys::TotalCash) >= VehiclePrice[_index]) {
        // Buy stores ownership, so the test above fails on the next frame and the price is taken
        // once. With 5000 cash and a price of 3000, 2000 remains.
        Buy();
        price_tag[_index]->setActive(false);
    }
    // Read again every frame, so a newly saved flag, picture or name appears without a call to
    // this class. The saved numbers index the arrays directly and must lie within them.
    menu::showOnly(Flag_pic, PrefStore::GetInt(Keys::flag));
    menu::showOnly(Profile_Pic, PrefStore::GetInt(Keys::PIC));
    user_name->text = PrefStore::GetString(Keys::Name);
}

// Needs _index to be a valid position in Vehicle, Spec, price_tag and VehiclePrice. Call it after
// every change of _index or ownership, since the price, button and model are not updated
// elsewhere.
void VehicleSelection_Lumbrix::SetVehicle() {
    if (owned(_index)) {
        price->text = "";
        next_button->setActive(true);
        price_tag[_index]->setActive(false);
    } else {
        menu::showNumber(price, VehiclePrice[_index]);
        price_tag[_index]->setActive(true);
        next_button->setActive(false);
    }
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    // Vehicle sets the loop's length, so price_tag and Spec need at least as many elements.
    for (int i = 0; i < Vehicle.size(); ++i) {
        price_tag[i]->setActive(false);
        Vehicle[i]->setActive(false);
        Spec[i]->setActive(false);
    }
    Vehicle[_index]->setActive(true);
    Spec[_index]->setActive(true);
    price_tag[_index]->setActive(true);
    const bool forSale = !owned(_index);
    // buy_pnl is looped over by its own size because it is optional: an empty array does nothing,
    // and a short one just leaves later vehicles without a panel.
    for (int i = 0; i < buy_pnl.size(); ++i) buy_pnl[i]->setActive(forSale && i == _index);
}

// Wraps from the first vehicle to the last: with 5 vehicles, index 0 becomes 4.
void VehicleSelection_Lumbrix::Left() {
    if (_index <= 0)
        _index = Vehicle.size() - 1;
    else
        --_index;
    SetVehicle();
}

void VehicleSelection_Lumbrix::Right() {
    // At or past the last vehicle: wrap, so an index left over from a longer list recovers.
    if (_index >= Vehicle.size() - 1)
        _index = 0;
    else
        ++_index;
    SetVehicle();
}

// Calling it for an owned vehicle costs nothing and only redraws. Cash equal to the price is
// enough: 3000 against 3000 leaves 0. Ownership is stored before SetVehicle, which reads it to
// decide on next_button.
void VehicleSelection_Lumbrix::Buy() {
    if (!owned(_index)) {
        const int cash = PrefStore::GetInt(Keys::TotalCash);
        const int cost = VehiclePrice[_index];
        if (cash < cost) {
            print("low");
        } else {
            PrefStore::SetInt(Keys::TotalCash, cash - cost);
            PrefStore::SetInt(indexedKey(Keys::Prefix::Vehicle, _index), 1);
            print("cong");
        }
    }
    SetVehicle();
}

void VehicleSelection_Lumbrix::Ok() {
    Panel[0]->setActive(false);
    Panel[1]->setActive(false);
}

// Nothing is saved here, because _index already holds the choice.
void VehicleSelection_Lumbrix::SelectVehicle() {
    garage_pnls->setActive(false);
    modeselection_pnl->setActive(true);
}

void VehicleSelection_Lumbrix::Back() {
    MainMenuPanel->setActive(true);
    garage_pnls->setActive(false);
}

void VehicleSelection_Lumbrix::Home() { scenes().load(SceneId::SPLASH); }

// Grants vehicle 0 whatever _index is and takes no cash, while SetVehicle redraws the vehicle at
// _index, which may be another one.
void VehicleSelection_Lumbrix::skp() {
    PrefStore::SetInt(indexedKey(Keys::Prefix::Vehicle, 0), 1);  // the first vehicle is free
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    SetVehicle();
}

void VehicleSelection_Lumbrix::ad() {
    if (ads().ram_ok) ads().showInterstitial();
}

void VehicleSelection_Lumbrix::describe(cw::ClassBuilder<VehicleSelection_Lumbrix>& c) {
    c.field("Panel", &VehicleSelection_Lumbrix::Panel)
        .field("Vehicle", &VehicleSelection_Lumbrix::Vehicle)
        .field("Spec", &VehicleSelection_Lumbrix::Spec)
        .field("price_tag", &VehicleSelection_Lumbrix::price_tag)
        .field("buy_pnl", &VehicleSelection_Lumbrix::buy_pnl)
        .field("VehiclePrice", &VehicleSelection_Lumbrix::VehiclePrice)
        .field("next_button", &VehicleSelection_Lumbrix::next_button)
        .field("EarningTxt", &VehicleSelection_Lumbrix::EarningTxt)
        .field("user_name", &VehicleSelection_Lumbrix::user_name)
        .field("price", &VehicleSelection_Lumbrix::price)
        .field("Profile_Pic", &VehicleSelection_Lumbrix::Profile_Pic)
        .field("Flag_pic", &VehicleSelection_Lumbrix::Flag_pic)
        .field("MainMenuPanel", &VehicleSelection_Lumbrix::MainMenuPanel)
        .field("modeselection_pnl", &VehicleSelection_Lumbrix::modeselection_pnl)
        .field("garage_pnls", &VehicleSelection_Lumbrix::garage_pnls)
        .op("Left", &VehicleSelection_Lumbrix::Left)
        .op("Right", &VehicleSelection_Lumbrix::Right)
        .op("Buy", &VehicleSelection_Lumbrix::Buy)
        .op("Ok", &VehicleSelection_Lumbrix::Ok)
        .op("SelectVehicle", &VehicleSelection_Lumbrix::SelectVehicle)
        .op("Back", &VehicleSelection_Lumbrix::Back)
        .op("Home", &VehicleSelection_Lumbrix::Home)
        .op("skp", &VehicleSelection_Lumbrix::skp)
        .op("ad", &VehicleSelection_Lumbrix::ad)
        .op("SetVehicle", &VehicleSelection_Lumbrix::SetVehicle)
        .staticField("_index", &VehicleSelection_Lumbrix::_index);
}

CW_REGISTER(VehicleSelection_Lumbrix);
