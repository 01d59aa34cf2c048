/*
 * Turns the vehicle's physics contacts into changes in the scene. Trigger volumes are told apart
 * by tag and act mostly through mode3, while collisions use the script's own sounds and notes.
 * What has to end or follow later is left to a routine or a delayed call, so the callbacks return
 * at once.
 */
#include "modes/maze/MazePlayer.h"

#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

namespace {

constexpr int kRemarks = 4;      // a hit picks one of Notes[0..3]
constexpr int kAllNotes = 5;     // noteOff hides Notes[0..4]
constexpr float kNoteTime = 2.7f;

} // namespace

void MazePlayer::start() {
    time().timeScale = 1;
    image->sprite = mode3->flagsprit[PrefStore::GetInt(Keys::curentFlag)];
    auto camera = mode3->rcccamera->getComponent<cw::ChaseCamera>();
    camera->TPSDistance = distance;
    camera->TPSHeight = height;
    // The one scene camera serves every vehicle: it follows the one set up.
    camera->playerCar = gameObject().getComponent<cw::VehicleController>();
}

void MazePlayer::onTriggerEnter(cw::ObjectRef other) {
    const std::string& tag = other->tag();
    if (tag == "Finish") {
        // The drag brakes the vehicle during the two seconds Rokna waits before it calls
        // mode3->com().
        gameObject().getComponent<cw::Rigidbody>()->drag = 8;
        mode3->ui->setActive(false);
        other->child(0)->setActive(false);
        startRoutine(Rokna(), "Rokna");
    }
    if (tag == "SHUTER") mode3->SHUTTERGATE->setEnabled(true);
    if (tag == "WORNGWAY") {
        mode3->WORNGIMAGE->setActive(true);
        startRoutine(WORNGDELAY(), "WORNGDELAY");
    }
    if (tag == "fire") other->child(0)->setActive(true);
    if (tag == "tutrioalcam") mode3->tutrioalimage->setActive(true);
    if (tag == "particledrum") other->child(0)->setActive(true);
}

cw::Routine MazePlayer::Rokna() {
    co_await cw::waitSeconds(2);
    mode3->com();
}

cw::Routine MazePlayer::WORNGDELAY() {
    co_await cw::waitSeconds(2);
    mode3->WORNGIMAGE->setActive(false);
}

void MazePlayer::onCollisionEnter(cw::ObjectRef other) {
    if (other->tag() != "Untagged") return;
    const int r = random().range(0, kRemarks);
    // The upper bound is exclusive, so with three clips this draws index 0, 1 or 2; audioSources
    // must not be empty.
    randomSound->clip = audioSources[random().range(0, audioSources.size())];
    randomSound->play();
    Notes[r]->setActive(true);
    // Named by string: it has to match the op registered in describe.
    invoke("noteOff", kNoteTime);
}

void MazePlayer::noteOff() {
    // Closes all five without knowing which one the hit showed, so Notes needs at least five
    // entries.
    for (int k = 0; k < kAllNotes; ++k) Notes[k]->setActive(false);
}

void MazePlayer::describe(cw::ClassBuilder<MazePlayer>& c) {
    using M = MazePlayer;
    c.field("mode3", &M::mode3).field("Notes", &M::Notes).field("distance", &M::distance)
        .field("height", &M::height).field("image", &M::image).field("randomSound", &M::randomSound)
        .field("audioSources", &M::audioSources)
        .op("noteOff", &M::noteOff)
        .routine("Rokna", &M::Rokna).routine("WORNGDELAY", &M::WORNGDELAY);
}

CW_REGISTER(MazePlayer);
