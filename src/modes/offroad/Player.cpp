/*
 * Turns the vehicle's contacts with tagged trigger volumes into level events and coins. At a
 * boarding, drop-off or finish volume, onTriggerEnter raises the drag, hides the driving controls
 * and starts a timed routine that plays the stop out on the manager's objects. Pickups raise
 * coinsCount instead, and coins() later writes that count to the result labels and the saved
 * balance. Tags not handled here are passed on to offroadTrigger.
 */
#include "modes/offroad/Player.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

cw::Ref<Player> Player::instance;

namespace {

constexpr int kCollectable = 100;
constexpr int kShownBonus = 50;  // shown in the total, never credited
constexpr float kHold = 8;

} // namespace

void Player::start() {
    app().targetFrameRate = 0;
    time().timeScale = 1;
    // The saved flag index must have an entry in flagsprit.
    image->sprite = game->flagsprit[PrefStore::GetInt(Keys::curentFlag)];
    auto camera = game->rcccam->getComponent<cw::ChaseCamera>();
    // Distance and height come from this script, so the chase view can be set per vehicle.
    camera->TPSDistance = distance;
    camera->TPSHeight = height;
    instance = this;
}

void Player::onTriggerEnter(cw::ObjectRef other) {
    const std::string tag = other->tag();
    if (tag == "1sttrigger") {
        setDrag(50);
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        other->child(2)->setActive(false);
        game->ui->setActive(false);
        // Keeps a second contact from starting the boarding again while the first is running.
        disableTrigger(other);
        startRoutine("pasgener1");
    } else if (tag == "dropp") {
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        setDrag(50);
        game->ui->setActive(false);
        startRoutine("droppp");
    } else if (tag == "filling") {
        refuelStop(other);
    } else if (tag == "comp") {
        setDrag(kHold);
        game->ui->setActive(false);
        game->particls[0]->setActive(true);
        startRoutine("commmmmp");
    } else if (tag == "gift") {
        collect(other);
        notice(screenGift);
        addCoins();
        disableTrigger(other);
    } else if (tag == "diamond") {
        collect(other);
        notice(screenCoin);
        addCoins();
        disableTrigger(other);
        // A diamond shows two notices, the coin one and its own, but pays the same 100 as the
        // other pickups.
        notice(screenDiamond);
    } else if (tag == "coin") {
        collect(other);
        notice(screenCoin);
        addCoins();
        disableTrigger(other);
    } else if (tag == "heart") {
        collect(other);
        addCoins();
        notice(screenHeart);
        disableTrigger(other);
    } else {
        offroadTrigger(tag, other);
    }
}

void Player::collect(cw::ObjectRef other) {
    other->child(0)->setActive(false);
    other->child(1)->setActive(true);
}

// Updates the running count and its label only; nothing is saved until coins() runs. Three pickups
// of any kind make 300.
void Player::addCoins() {
    coinsCount += kCollectable;
    Coins->text = std::to_string(coinsCount);
}

void Player::notice(cw::ObjectRef screen) { startRoutine(trueFalse(screen), "trueFalse"); }

// The door opens after 1 second and the level's passenger object appears with it; 6 seconds later
// the close button shows and the door shuts. The drag and hidden controls from the trigger are not
// restored here.
cw::Routine Player::pasgener1() {
    co_await cw::waitSeconds(1);
    dooranimator->setBool("doorOpen", true);
    PICKPASNGER[LevelSelection::levelNO]->setActive(true);
    co_await cw::waitSeconds(6);
    game->doorclosebtn->setActive(true);
    dooranimator->setBool("doorOpen", false);
}

// The door opens at 2 seconds, the passenger object appears at 4 and the close button at 7, with
// particles running for the last 2 seconds.
cw::Routine Player::droppp() {
    co_await cw::waitSeconds(2);
    dooranimator->setBool("doorOpen", true);
    co_await cw::waitSeconds(2);
    Droppasnger[LevelSelection::levelNO]->setActive(true);
    co_await cw::waitSeconds(3);
    game->dropdoorclosebtn->setActive(true);
    game->particls[0]->setActive(true);
    co_await cw::waitSeconds(2);
    game->particls[0]->setActive(false);
}

// The filling image goes away after 5 seconds and the level completes 5 seconds later, behind the
// fade.
cw::Routine Player::fiilingend() {
    co_await cw::waitSeconds(5);
    game->imagefilling->setActive(false);
    game->fade->setActive(true);
    co_await cw::waitSeconds(3);
    co_await cw::waitSeconds(2);
    game->Complete();
}

cw::Routine Player::commmmmp() {
    setDrag(kHold);
    co_await cw::waitSeconds(1);
    game->fade->setActive(true);
    co_await cw::waitSeconds(2);
    // Shown once the fade has been up for 2 seconds; Complete follows 3 seconds after.
    ads().showInterstitial();
    co_await cw::waitSeconds(3);
    game->Complete();
}

// With 300 collected, the total label reads 350 while the balance grows by 300. The count is not
// reset, so each further call would credit it again.
void Player::coins() {
    earncoin->text = std::to_string(coinsCount);
    totalcoin->text = std::to_string(coinsCount + kShownBonus);
    failtotalcoin->text = std::to_string(coinsCount);
    failearn->text = std::to_string(coinsCount);
    PrefStore::SetInt(Keys::totalBalance, PrefStore::GetInt(Keys::totalBalance) + coinsCount);
}

// Routines started by string, such as "droppp", are looked up under the names given here, so the
// two spellings must match.
void Player::describe(cw::ClassBuilder<Player>& c) {
    using P = Player;
    describeShared(c);
    c.field("game", &P::game).field("image", &P::image).field("screenDiamond", &P::screenDiamond)
        .field("screenCoin", &P::screenCoin).field("screenHeart", &P::screenHeart)
        .op("coins", &P::coins)
        .routine("pasgener1", &P::pasgener1).routine("droppp", &P::droppp)
        .routine("fiilingend", &P::fiilingend).routine("commmmmp", &P::commmmmp)
        .staticField("instance", &P::instance);
}

CW_REGISTER(Player);
