#include "modes/offroad3/Playermode3_Lumbrix.h"

#include <string>

#include "frontend/Levels3_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

cw::Ref<Playermode3_Lumbrix> Playermode3_Lumbrix::instance;

namespace {

constexpr int kReward = 500;
constexpr int kCoinValue = 100;

void boxOff(const cw::ObjectRef& volume) { volume->getComponent<cw::BoxCollider>()->setEnabled(false); }

int level() { return Levels3_Lumbrix::LevelNo1; }

} // namespace

void Playermode3_Lumbrix::awake() {
    app().targetFrameRate = 0;
    time().timeScale = 1;
    instance = this;
}

void Playermode3_Lumbrix::onTriggerEnter(cw::ObjectRef other) {
    const std::string tag = other->tag();
    if (tag == "Fail") {
        boxOff(other);
        game->fail();
    }
    if (tag == "1sttrigger") {
        snapTo(Gameplay3_Lumbrix::instance->midd_postion);
        bodyShown(true);
        dooranimator->setBool("Door_Opner", true);
        setDrag(50);
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        buscam[ind]->setActive(false);
        game->ui->setActive(false);
        boxOff(other);
        startRoutine("pasgener1");
        other->child(2)->setActive(true);
        other->child(3)->setActive(false);
    }
    if (tag == "dropp") {
        snapTo(Gameplay3_Lumbrix::instance->end_position);
        bodyShown(true);
        auto door = Door->getComponent<cw::Animator>();
        door->setBool("Door_Opner", true);
        door->setBool("Door_Opner", true);
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        buscam[ind]->setActive(false);
        setDrag(50);
        game->ui->setActive(false);
        startRoutine("droppp");
    }
    if (tag == "filling") {
        if (VehicleSelection_Lumbrix::_index == 3) {
            buscam[ind]->setActive(false);
            game->rcccam->setActive(true);
        }
        snapTo(Gameplay3_Lumbrix::instance->end_position);
        bodyShown(true);
        game->ui->setActive(false);
        setDrag(10);
        other->child(0)->setActive(false);
        game->imagefilling->setActive(true);
        startRoutine("fiilingend");
    }
    if (tag == "comp") {
        if (level() == 3) game->rcccam->setActive(true);
        snapTo(Gameplay3_Lumbrix::instance->end_position);
        setDrag(10);
        bodyShown(true);
        other->child(0)->setActive(false);
        other->child(1)->setActive(false);
        game->ui->setActive(false);
        game->particls[0]->setActive(true);
        startRoutine("commmmmp");
    }
    if (tag == "l__9") {
        boxOff(other);
        startRoutine("animationcam9");
    }
    if (tag == "L2DUST") {
        game->ui->setActive(false);
        setDrag(8);
        game->rcccam->setActive(false);
        game->L2CAM->setActive(true);
        boxOff(other);
        startRoutine("TREEDROP");
        game->TREEL03->setEnabled(true);
    }
    if (tag == "L2CAMEND") {
        bodyShown(true);
        game->skipbtn->setActive(true);
        game->levelanimation(other, 8);
    }
    if (tag == "L4endcam") game->levelanimation(other, 3);
    if (tag == "l_6anim") {
        setDrag(8);
        game->rcccam->setActive(false);
        game->ui->setActive(false);
        game->cam_6->setActive(true);
        startRoutine("l_6animation");
    }
    if (tag == "diamond" || tag == "coin" || tag == "heart") collect(other);
    if (tag == "L__8CAM") startRoutine("L8ANIMATION");
    if (tag == "vilage") startRoutine("camvilage");
    if (tag == "l_10cam") startRoutine("camten");
    if (tag == "tenlevel") startRoutine("camhigh");
    if (tag == "fuel") game->fuelpanel->setActive(true);
}

void Playermode3_Lumbrix::collect(const cw::ObjectRef& other) {
    other->child(0)->setActive(false);
    other->child(1)->setActive(true);
    coinsCount += kCoinValue;
    Coins->text = std::to_string(coinsCount);
    boxOff(other);
}

void Playermode3_Lumbrix::onTriggerExit(cw::ObjectRef other) {
    if (other->tag() == "fuel") game->fuelpanel->setActive(false);
}

void Playermode3_Lumbrix::onCollisionEnter(cw::ObjectRef other) {
    if (other->tag() != "Untagged") return;
    Note[random().range(0, 4)]->setActive(true);
    invoke("noteOff", 2.7f);
}

void Playermode3_Lumbrix::noteOff() {
    for (int k = 0; k <= 4; ++k) Note[k]->setActive(false);
}

void Playermode3_Lumbrix::coins() {
    earncoin->text = std::to_string(coinsCount);
    totalcoin->text = std::to_string(coinsCount + kReward);
    PrefStore::SetInt(Keys::totalBalance, PrefStore::GetInt(Keys::totalBalance) + kReward);
}

void Playermode3_Lumbrix::CameraSwitch() {
    for (int k = 0; k < buscam.size(); ++k) buscam[k]->setActive(false);
    if (ind < buscam.size() - 1) {
        chnage();
        ind += 1;
    } else {
        ind = 0;
    }
    buscam[ind]->setActive(true);
    print(std::to_string(ind));
}

// Sees the index before CameraSwitch raises it: leaving camera 0 shows camera 1, the inside view.
void Playermode3_Lumbrix::chnage() {
    print(ind == 1 ? "inside" : "else");
    bodyShown(ind == 1);
}

void Playermode3_Lumbrix::chnage_cam_ontrigger(int cam) {
    if (cam < 0 || cam > 2) return;
    for (int k = 0; k < 3; ++k) buscam[k]->setActive(k == cam);
    bodyShown(cam != 1);
}

void Playermode3_Lumbrix::increament(int) {}

cw::Routine Playermode3_Lumbrix::trueFalse(cw::ObjectRef check) {
    check->setActive(true);
    co_await cw::waitSeconds(1.8);
    check->setActive(false);
}

cw::Routine Playermode3_Lumbrix::pasgener1() {
    co_await cw::waitSeconds(1);
    PICKPASNGER[level()]->setActive(true);
    co_await cw::waitSeconds(6);
    game->doorclosebtn->setActive(true);
}

cw::Routine Playermode3_Lumbrix::droppp() {
    co_await cw::waitSeconds(2);
    co_await cw::waitSeconds(2);
    Droppasnger[level()]->setActive(true);
    co_await cw::waitSeconds(3);
    game->dropdoorclosebtn->setActive(true);
    game->particls[0]->setActive(true);
    co_await cw::waitSeconds(2);
    game->particls[0]->setActive(false);
    dooranimator->setBool("Door_Opner", false);
}

cw::Routine Playermode3_Lumbrix::fiilingend() {
    co_await cw::waitSeconds(5);
    game->imagefilling->setActive(false);
    game->fade->setActive(true);
    co_await cw::waitSeconds(3);
    game->Complete();
}

cw::Routine Playermode3_Lumbrix::commmmmp() {
    setDrag(8);
    co_await cw::waitSeconds(1);
    game->fade->setActive(true);
    co_await cw::waitSeconds(2);
    co_await cw::waitSeconds(3);
    game->Complete();
    game->rcccam->setActive(false);
}

cw::Routine Playermode3_Lumbrix::TREEDROP() {
    co_await cw::waitSeconds(5);
    game->TREEL03->setEnabled(true);
    co_await cw::waitSeconds(2);
    game->TREEL2->setEnabled(true);
    co_await cw::waitSeconds(2.3);
    game->ui->setActive(true);
    setDrag(0);
    game->L2CAM->setActive(false);
    game->rcccam->setActive(true);
}

cw::Routine Playermode3_Lumbrix::l_6animation() {
    co_await cw::waitSeconds(17);
    setDrag(0);
    game->cam_6->setActive(false);
    game->rcccam->setActive(true);
    game->ui->setActive(true);
}

cw::Routine Playermode3_Lumbrix::cutScene(cw::ObjectRef camera, float wait, bool skipButton) {
    game->FADESHUTTER->setActive(true);
    if (skipButton) game->skipbtn->setActive(true);
    setDrag(8);
    game->ui->setActive(false);
    camera->setActive(true);
    co_await cw::waitSeconds(wait);
    game->FADESHUTTER->setActive(false);
    camera->setActive(false);
    setDrag(0.01f);
    game->ui->setActive(true);
    if (skipButton) game->skipbtn->setActive(false);
}

cw::Routine Playermode3_Lumbrix::animationcam9() { return cutScene(game->l__9cam, 20, true); }
cw::Routine Playermode3_Lumbrix::L8ANIMATION() { return cutScene(game->L8CAM, 12, false); }
cw::Routine Playermode3_Lumbrix::camvilage() { return cutScene(game->l9, 8, false); }
cw::Routine Playermode3_Lumbrix::camten() { return cutScene(game->caml101, 8, false); }
cw::Routine Playermode3_Lumbrix::camhigh() { return cutScene(game->cam102, 12, true); }

void Playermode3_Lumbrix::setDrag(float drag) const { object()->getComponent<cw::Rigidbody>()->drag = drag; }

void Playermode3_Lumbrix::bodyShown(bool on) const { Gameplay3_Lumbrix::instance->bodyShown(on); }

void Playermode3_Lumbrix::snapTo(const cw::ObjectRef& poses) const {
    Gameplay3_Lumbrix::instance->snapTo(poses->child(level()));
}

void Playermode3_Lumbrix::describe(cw::ClassBuilder<Playermode3_Lumbrix>& c) {
    using M = Playermode3_Lumbrix;
    c.field("game", &M::game).field("PICKPASNGER", &M::PICKPASNGER).field("Droppasnger", &M::Droppasnger)
        .field("Note", &M::Note).field("buscam", &M::buscam).field("ind", &M::ind).field("Door", &M::Door)
        .field("dooranimator", &M::dooranimator).field("coinsCount", &M::coinsCount).field("Coins", &M::Coins)
        .field("earncoin", &M::earncoin).field("totalcoin", &M::totalcoin).field("distance", &M::distance)
        .field("height", &M::height).field("screenGift", &M::screenGift).field("failearn", &M::failearn)
        .field("failtotalcoin", &M::failtotalcoin)
        .op("coins", &M::coins).op("CameraSwitch", &M::CameraSwitch).op("chnage", &M::chnage)
        .op("chnage_cam_ontrigger", &M::chnage_cam_ontrigger).op("increament", &M::increament)
        .op("noteOff", &M::noteOff)
        .routine("trueFalse", &M::trueFalse).routine("pasgener1", &M::pasgener1).routine("droppp", &M::droppp)
        .routine("fiilingend", &M::fiilingend).routine("commmmmp", &M::commmmmp)
        .routine("animationcam9", &M::animationcam9).routine("TREEDROP", &M::TREEDROP)
        .routine("l_6animation", &M::l_6animation).routine("L8ANIMATION", &M::L8ANIMATION)
        .routine("camvilage", &M::camvilage).routine("camten", &M::camten).routine("camhigh", &M::camhigh)
        .staticField("instance", &M::instance);
}

CW_REGISTER(Playermode3_Lumbrix);
