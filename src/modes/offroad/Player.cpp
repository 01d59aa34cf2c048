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

constexpr int kRemarks = 4;   // a hit picks one of Note[0..3]
constexpr int kAllNotes = 5;  // noteOff closes Note[0..4]
constexpr float kNoteTime = 2.7f;
constexpr float kNoticeTime = 1.8f;
constexpr int kCollectable = 100;
constexpr int kShownBonus = 50;  // shown in the total, never credited
constexpr float kHold = 8;
constexpr float kRelease = 0.01f;

} // namespace

void Player::setDrag(float drag) { gameObject().getComponent<cw::Rigidbody>()->drag = drag; }

void Player::disableTrigger(cw::ObjectRef other) { other->getComponent<cw::BoxCollider>()->setEnabled(false); }

void Player::start() {
    app().targetFrameRate = 0;
    time().timeScale = 1;
    image->sprite = game->flagsprit[PrefStore::GetInt(Keys::curentFlag)];
    auto camera = game->rcccam->getComponent<cw::ChaseCamera>();
    camera->TPSDistance = distance;
    camera->TPSHeight = height;
    instance = this;
}

void Player::onTriggerEnter(cw::ObjectRef other) {
    const std::string tag = other->tag();
    if (tag == "Fail") {
        disableTrigger(other);
        game->fail();
    }
    if (tag == "1sttrigger") {
        setDrag(50);
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        other->child(2)->setActive(false);
        game->ui->setActive(false);
        disableTrigger(other);
        startRoutine("pasgener1");
    }
    if (tag == "dropp") {
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        setDrag(50);
        game->ui->setActive(false);
        startRoutine("droppp");
    }
    if (tag == "filling") {
        game->ui->setActive(false);
        setDrag(10);
        other->child(0)->setActive(false);
        game->imagefilling->setActive(true);
        startRoutine("fiilingend");
    }
    if (tag == "comp") {
        setDrag(kHold);
        game->ui->setActive(false);
        game->particls[0]->setActive(true);
        startRoutine("commmmmp");
    }
    if (tag == "l__9") {
        disableTrigger(other);
        startRoutine("animationcam9");
    }
    if (tag == "L2DUST") {
        game->ui->setActive(false);
        setDrag(kHold);
        game->rcccam->setActive(false);
        game->L2CAM->setActive(true);
        disableTrigger(other);
        startRoutine("TREEDROP");
        game->TREEL03->setEnabled(true);
    }
    if (tag == "L2CAMEND") {
        game->skipbtn->setActive(true);
        game->levelanimation(other, 8);
    }
    if (tag == "L4endcam") game->levelanimation(other, 3);
    if (tag == "l_6anim") {
        setDrag(kHold);
        game->rcccam->setActive(false);
        game->ui->setActive(false);
        game->cam_6->setActive(true);
        startRoutine("l_6animation");
    }
    if (tag == "gift") {
        collect(other);
        notice(screenGift);
        addCoins();
        disableTrigger(other);
    }
    if (tag == "diamond") {
        collect(other);
        notice(screenCoin);
        addCoins();
        disableTrigger(other);
        notice(screenDiamond);
    }
    if (tag == "coin") {
        collect(other);
        notice(screenCoin);
        addCoins();
        disableTrigger(other);
    }
    if (tag == "heart") {
        collect(other);
        addCoins();
        notice(screenHeart);
        disableTrigger(other);
    }
    if (tag == "L__8CAM") startRoutine("L8ANIMATION");
    if (tag == "vilage") startRoutine("camvilage");
    if (tag == "l_10cam") startRoutine("camten");
    if (tag == "tenlevel") startRoutine("camhigh");
    if (tag == "fuel") game->fuelpanel->setActive(true);
}

void Player::onTriggerExit(cw::ObjectRef other) {
    if (other->tag() == "fuel") game->fuelpanel->setActive(false);
}

void Player::collect(cw::ObjectRef other) {
    other->child(0)->setActive(false);
    other->child(1)->setActive(true);
}

void Player::addCoins() {
    coinsCount += kCollectable;
    Coins->text = std::to_string(coinsCount);
}

void Player::notice(cw::ObjectRef screen) { startRoutine(trueFalse(screen), "trueFalse"); }

cw::Routine Player::trueFalse(cw::ObjectRef check) {
    check->setActive(true);
    co_await cw::waitSeconds(kNoticeTime);
    check->setActive(false);
}

cw::Routine Player::pasgener1() {
    co_await cw::waitSeconds(1);
    dooranimator->setBool("doorOpen", true);
    PICKPASNGER[LevelSelection::levelNO]->setActive(true);
    co_await cw::waitSeconds(6);
    game->doorclosebtn->setActive(true);
    dooranimator->setBool("doorOpen", false);
}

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
    ads().showInterstitial();
    co_await cw::waitSeconds(3);
    game->Complete();
}

cw::Routine Player::TREEDROP() {
    co_await cw::waitSeconds(5);
    game->TREEL03->setEnabled(true);
    co_await cw::waitSeconds(2);
    game->TREEL2->setEnabled(true);
    co_await cw::waitSeconds(2.3f);
    game->ui->setActive(true);
    setDrag(0);
    game->L2CAM->setActive(false);
    game->rcccam->setActive(true);
}

cw::Routine Player::l_6animation() {
    co_await cw::waitSeconds(17);
    setDrag(0);
    game->cam_6->setActive(false);
    game->rcccam->setActive(true);
    game->ui->setActive(true);
}

cw::Routine Player::cameraCut(cw::ObjectRef camera, float wait, bool withSkip) {
    game->FADESHUTTER->setActive(true);
    if (withSkip) game->skipbtn->setActive(true);
    setDrag(kHold);
    game->ui->setActive(false);
    camera->setActive(true);
    co_await cw::waitSeconds(wait);
    game->FADESHUTTER->setActive(false);
    camera->setActive(false);
    setDrag(kRelease);
    game->ui->setActive(true);
    if (withSkip) game->skipbtn->setActive(false);
}

cw::Routine Player::animationcam9() { return cameraCut(game->l__9cam, 20, true); }
cw::Routine Player::L8ANIMATION() { return cameraCut(game->L8CAM, 12, false); }
cw::Routine Player::camvilage() { return cameraCut(game->l9, 8, false); }
cw::Routine Player::camten() { return cameraCut(game->caml101, 8, false); }
cw::Routine Player::camhigh() { return cameraCut(game->cam102, 12, true); }

void Player::coins() {
    earncoin->text = std::to_string(coinsCount);
    totalcoin->text = std::to_string(coinsCount + kShownBonus);
    failtotalcoin->text = std::to_string(coinsCount);
    failearn->text = std::to_string(coinsCount);
    PrefStore::SetInt(Keys::totalBalance, PrefStore::GetInt(Keys::totalBalance) + coinsCount);
}

void Player::onCollisionEnter(cw::ObjectRef other) {
    if (other->tag() != "Untagged") return;
    Note[random().range(0, kRemarks)]->setActive(true);
    invoke("noteOff", kNoteTime);
}

void Player::noteOff() {
    for (int k = 0; k < kAllNotes; ++k) Note[k]->setActive(false);
}

void Player::describe(cw::ClassBuilder<Player>& c) {
    using P = Player;
    c.field("game", &P::game).field("PICKPASNGER", &P::PICKPASNGER).field("Droppasnger", &P::Droppasnger)
        .field("Note", &P::Note).field("image", &P::image).field("distance", &P::distance)
        .field("height", &P::height).field("screenGift", &P::screenGift).field("screenDiamond", &P::screenDiamond)
        .field("screenCoin", &P::screenCoin).field("screenHeart", &P::screenHeart)
        .field("coinsCount", &P::coinsCount).field("dooranimator", &P::dooranimator).field("Coins", &P::Coins)
        .field("earncoin", &P::earncoin).field("totalcoin", &P::totalcoin).field("failearn", &P::failearn)
        .field("failtotalcoin", &P::failtotalcoin)
        .op("coins", &P::coins).op("noteOff", &P::noteOff)
        .routine("trueFalse", &P::trueFalse).routine("pasgener1", &P::pasgener1).routine("droppp", &P::droppp)
        .routine("fiilingend", &P::fiilingend).routine("commmmmp", &P::commmmmp)
        .routine("animationcam9", &P::animationcam9).routine("TREEDROP", &P::TREEDROP)
        .routine("l_6animation", &P::l_6animation).routine("L8ANIMATION", &P::L8ANIMATION)
        .routine("camvilage", &P::camvilage).routine("camten", &P::camten).routine("camhigh", &P::camhigh)
        .staticField("instance", &P::instance);
}

CW_REGISTER(Player);
