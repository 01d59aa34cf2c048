/*
 * Handles the mode-3 vehicle's contacts with tagged volumes, its cameras and its coins. At a stop,
 * onTriggerEnter snaps the vehicle to the level's pose and makes the body visible, then a timed
 * routine plays the stop and either shows a door button or completes the level. The door buttons
 * are answered by Gameplay3_Lumbrix, which reaches back here through the static instance for the
 * door, passengers and current camera. ind is shared between the two: it names the selected camera
 * and decides whether the body should be hidden.
 */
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

int level() { return Levels3_Lumbrix::LevelNo1; }

} // namespace

void Playermode3_Lumbrix::awake() {
    app().targetFrameRate = 0;
    time().timeScale = 1;
    // The last vehicle to awake wins, and the manager works on that one's door, cameras and
    // labels.
    instance = this;
}

void Playermode3_Lumbrix::onTriggerEnter(cw::ObjectRef other) {
    const std::string tag = other->tag();
    if (tag == "1sttrigger") {
        // midd_postion holds the boarding poses and end_position the poses for the other three
        // stops; snapTo picks the child for the current level.
        snapTo(Gameplay3_Lumbrix::instance->midd_postion);
        bodyShown(true);
        dooranimator->setBool("Door_Opner", true);
        setDrag(50);
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        // Only the camera object goes off; ind keeps its value so that dooorClosee can switch the
        // same camera on again.
        buscam[ind]->setActive(false);
        game->ui->setActive(false);
        disableTrigger(other);
        startRoutine("pasgener1");
        other->child(2)->setActive(true);
        other->child(3)->setActive(false);
    } else if (tag == "dropp") {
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
    } else if (tag == "filling") {
        // For vehicle 3 the refuelling stop is watched through the chase camera instead of its
        // own.
        if (VehicleSelection_Lumbrix::_index == 3) {
            buscam[ind]->setActive(false);
            game->rcccam->setActive(true);
        }
        snapTo(Gameplay3_Lumbrix::instance->end_position);
        bodyShown(true);
        refuelStop(other);
    } else if (tag == "comp") {
        if (level() == 3) game->rcccam->setActive(true);
        snapTo(Gameplay3_Lumbrix::instance->end_position);
        // Only a first hold: commmmmp sets the drag to 8 when it runs.
        setDrag(10);
        bodyShown(true);
        other->child(0)->setActive(false);
        other->child(1)->setActive(false);
        game->ui->setActive(false);
        game->particls[0]->setActive(true);
        startRoutine("commmmmp");
    } else if (tag == "gift") {
        // No gift in this mode.
    } else if (tag == "diamond" || tag == "coin" || tag == "heart") {
        collect(other);
    } else {
        // Shows the body again and still passes the tag on, so the shared handling of it is not
        // lost.
        if (tag == "L2CAMEND") bodyShown(true);
        offroadTrigger(tag, other);
    }
}

// Swaps the pickup's first child for its second and pays 100 whatever the kind. Disabling the
// trigger makes each pickup count once.
void Playermode3_Lumbrix::collect(const cw::ObjectRef& other) {
    other->child(0)->setActive(false);
    other->child(1)->setActive(true);
    coinsCount += kCoinValue;
    Coins->text = std::to_string(coinsCount);
    disableTrigger(other);
}

// With 300 collected, the labels read 300 and 800, and totalBalance rises by the fixed 500. Each
// call credits the balance again.
void Playermode3_Lumbrix::coins() {
    earncoin->text = std::to_string(coinsCount);
    totalcoin->text = std::to_string(coinsCount + kReward);
    PrefStore::SetInt(Keys::totalBalance, PrefStore::GetInt(Keys::totalBalance) + kReward);
}

// Steps to the next camera and wraps to 0 after the last; buscam needs at least one entry. With
// three cameras, 0 to 1 hides the body and 1 to 2 shows it. The wrap from 2 to 0 skips chnage, so
// the body stays visible.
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

// Here cam is the camera being switched to, so the body is hidden when it equals 1; chnage tests
// the one being left. Values outside 0 to 2 are ignored, and buscam must hold three entries.
void Playermode3_Lumbrix::chnage_cam_ontrigger(int cam) {
    if (cam < 0 || cam > 2) return;
    for (int k = 0; k < 3; ++k) buscam[k]->setActive(k == cam);
    bodyShown(cam != 1);
}

void Playermode3_Lumbrix::increament(int) {}

// The close button appears 7 seconds after the stop. The door is left open here and is shut by
// dooorClosee once the button is pressed.
cw::Routine Playermode3_Lumbrix::pasgener1() {
    co_await cw::waitSeconds(1);
    PICKPASNGER[level()]->setActive(true);
    co_await cw::waitSeconds(6);
    game->doorclosebtn->setActive(true);
}

// The passenger appears after 4 seconds and the button after 7; the door closes at 9, when the
// particles stop.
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

// Completes 8 seconds after it starts, the last 3 of them behind the fade.
cw::Routine Playermode3_Lumbrix::fiilingend() {
    co_await cw::waitSeconds(5);
    game->imagefilling->setActive(false);
    game->fade->setActive(true);
    co_await cw::waitSeconds(3);
    game->Complete();
}

// Completes after 6 seconds. No ad is requested here, because CDly shows one itself.
cw::Routine Playermode3_Lumbrix::commmmmp() {
    setDrag(8);
    co_await cw::waitSeconds(1);
    game->fade->setActive(true);
    co_await cw::waitSeconds(2);
    co_await cw::waitSeconds(3);
    game->Complete();
    // Complete only starts CDly and returns, so the chase camera goes off well before the result
    // panel appears.
    game->rcccam->setActive(false);
}

void Playermode3_Lumbrix::bodyShown(bool on) const { Gameplay3_Lumbrix::instance->bodyShown(on); }

// poses must have one child per level, in level order.
void Playermode3_Lumbrix::snapTo(const cw::ObjectRef& poses) const {
    Gameplay3_Lumbrix::instance->snapTo(poses->child(level()));
}

// The names registered here are the strings that onTriggerEnter passes to startRoutine, so both
// must be changed together.
void Playermode3_Lumbrix::describe(cw::ClassBuilder<Playermode3_Lumbrix>& c) {
    using M = Playermode3_Lumbrix;
    describeShared(c);
    c.field("game", &M::game).field("buscam", &M::buscam).field("ind", &M::ind).field("Door", &M::Door)
        .op("coins", &M::coins).op("CameraSwitch", &M::CameraSwitch).op("chnage", &M::chnage)
        .op("chnage_cam_ontrigger", &M::chnage_cam_ontrigger).op("increament", &M::increament)
        .routine("pasgener1", &M::pasgener1).routine("droppp", &M::droppp)
        .routine("fiilingend", &M::fiilingend).routine("commmmmp", &M::commmmmp)
        .staticField("instance", &M::instance);
}

CW_REGISTER(Playermode3_Lumbrix);
