/*
 * Plays the events that the off-road vehicles share. offroadTrigger picks an event by the volume's
 * tag; a typical cut-scene holds the vehicle with drag, takes the controls away and shows a scene
 * camera, and its routine gives them back after a fixed wait. The level's objects are reached
 * through manager(), so the same code works with either level manager. Collisions just show a note
 * for a while.
 */
#include "modes/offroad/OffroadContactBase.h"

#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace {

constexpr int kRemarks = 4;   // a hit picks one of Note[0..3]
constexpr int kAllNotes = 5;  // noteOff closes Note[0..4]
constexpr float kNoteTime = 2.7f;
constexpr float kNoticeTime = 1.8f;
constexpr float kHold = 8;
constexpr float kRelease = 0.01f;

} // namespace

void OffroadContactBase::setDrag(float drag) const { object()->getComponent<cw::Rigidbody>()->drag = drag; }

// Makes a volume fire once; it must carry a BoxCollider.
void OffroadContactBase::disableTrigger(const cw::ObjectRef& other) {
    other->getComponent<cw::BoxCollider>()->setEnabled(false);
}

void OffroadContactBase::offroadTrigger(const std::string& tag, cw::ObjectRef other) {
    if (tag == "Fail") {
        // Disabled first, so driving through again cannot fail the level twice.
        disableTrigger(other);
        manager().fail();
    }
    if (tag == "l__9") {
        disableTrigger(other);
        startRoutine("animationcam9");
    }
    if (tag == "L2DUST") {
        // The controls, drag and camera changed here are returned by TREEDROP after 5 + 2 + 2.3 =
        // 9.3 seconds, so a change to one side needs its match there.
        manager().ui->setActive(false);
        setDrag(kHold);
        manager().rcccam->setActive(false);
        manager().L2CAM->setActive(true);
        disableTrigger(other);
        startRoutine("TREEDROP");
        manager().TREEL03->setEnabled(true);
    }
    if (tag == "L2CAMEND") {
        manager().skipbtn->setActive(true);
        manager().levelanimation(other, 8);
    }
    if (tag == "L4endcam") manager().levelanimation(other, 3);
    if (tag == "l_6anim") {
        setDrag(kHold);
        manager().rcccam->setActive(false);
        manager().ui->setActive(false);
        manager().cam_6->setActive(true);
        startRoutine("l_6animation");
    }
    if (tag == "L__8CAM") startRoutine("L8ANIMATION");
    if (tag == "vilage") startRoutine("camvilage");
    if (tag == "l_10cam") startRoutine("camten");
    if (tag == "tenlevel") startRoutine("camhigh");
    if (tag == "fuel") manager().fuelpanel->setActive(true);
}

void OffroadContactBase::refuelStop(const cw::ObjectRef& other) {
    manager().ui->setActive(false);
    setDrag(10);
    other->child(0)->setActive(false);
    manager().imagefilling->setActive(true);
    // describeShared does not register fiilingend, so the concrete script supplies it; nothing in
    // this method gives the controls or the drag back.
    startRoutine("fiilingend");
}

void OffroadContactBase::onTriggerExit(cw::ObjectRef other) {
    if (other->tag() == "fuel") manager().fuelpanel->setActive(false);
}

void OffroadContactBase::onCollisionEnter(cw::ObjectRef other) {
    if (other->tag() != "Untagged") return;
    Note[random().range(0, kRemarks)]->setActive(true);
    invoke("noteOff", kNoteTime);
}

void OffroadContactBase::noteOff() {
    for (int k = 0; k < kAllNotes; ++k) Note[k]->setActive(false);
}

cw::Routine OffroadContactBase::trueFalse(cw::ObjectRef check) {
    check->setActive(true);
    co_await cw::waitSeconds(kNoticeTime);
    check->setActive(false);
}

cw::Routine OffroadContactBase::TREEDROP() {
    co_await cw::waitSeconds(5);
    manager().TREEL03->setEnabled(true);
    co_await cw::waitSeconds(2);
    manager().TREEL2->setEnabled(true);
    co_await cw::waitSeconds(2.3f);
    manager().ui->setActive(true);
    setDrag(0);
    manager().L2CAM->setActive(false);
    manager().rcccam->setActive(true);
}

cw::Routine OffroadContactBase::l_6animation() {
    co_await cw::waitSeconds(17);
    setDrag(0);
    manager().cam_6->setActive(false);
    manager().rcccam->setActive(true);
    manager().ui->setActive(true);
}

// Takes and gives back everything itself, unlike the two routines above, which rely on their
// trigger branch. The camera comes by value because a coroutine's reference parameter could dangle
// once the caller has returned.
cw::Routine OffroadContactBase::cameraCut(cw::ObjectRef camera, float wait, bool withSkip) {
    manager().FADESHUTTER->setActive(true);
    if (withSkip) manager().skipbtn->setActive(true);
    setDrag(kHold);
    manager().ui->setActive(false);
    camera->setActive(true);
    co_await cw::waitSeconds(wait);
    manager().FADESHUTTER->setActive(false);
    camera->setActive(false);
    // Leaves a drag of 0.01 where TREEDROP and l_6animation go back to 0.
    setDrag(kRelease);
    manager().ui->setActive(true);
    if (withSkip) manager().skipbtn->setActive(false);
}

// These five are plain functions that hand on cameraCut's routine. The number is the length in
// seconds, so animationcam9 lasts 20 with the skip button shown, and camvilage 8 without it.
cw::Routine OffroadContactBase::animationcam9() { return cameraCut(manager().l__9cam, 20, true); }
cw::Routine OffroadContactBase::L8ANIMATION() { return cameraCut(manager().L8CAM, 12, false); }
cw::Routine OffroadContactBase::camvilage() { return cameraCut(manager().l9, 8, false); }
cw::Routine OffroadContactBase::camten() { return cameraCut(manager().caml101, 8, false); }
cw::Routine OffroadContactBase::camhigh() { return cameraCut(manager().cam102, 12, true); }
