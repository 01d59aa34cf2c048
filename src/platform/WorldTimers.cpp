// Timed sequences and delayed calls: when each wait is due, and resuming it.
#include "platform/World.h"

#include <algorithm>

#include "platform/Reflection.h"
#include "platform/Script.h"

namespace cw {

namespace {
// Accumulated frame times drift; a wait of 13 s must not take one frame more.
constexpr double kEpsilon = 1e-6;
} // namespace

// Stamps the wait with the current time, frame and resume pass, which resumeRoutines compares to
// decide when it is due.
void detail::beginWait(WaitState& w, WaitKind kind, double seconds, std::shared_ptr<const AsyncLoad> load) {
    w.kind = kind;
    w.seconds = seconds;
    w.load = std::move(load);
    if (World* world = World::current()) {
        w.startTime = world->time().time;
        w.startFrame = world->time().frameCount;
        w.startPass = world->resumePass();
    }
}

void Routine::promise_type::unhandled_exception() {
    if (World* w = World::current()) w->log().error("error: a timed sequence threw an exception and was ended");
}

// ---- routines and delayed calls --------------------------------------------

void World::startRoutine(Script& owner, Routine r, std::string name) {
    // release hands over the coroutine handle, so from here this function or the entry in
    // routines_ must destroy it.
    Routine::Handle h = r.release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy()) {
        warn("warning: " + owner.typeName() + ": cannot start a timed sequence on an inactive object; skipped");
        h.destroy();
        return;
    }
    routines_.push_back(RoutineEntry{ComponentRefBase(owner.ownerId(), owner.serial()), std::move(name), h, false, false});
    RoutineEntry& e = routines_.back();  // stays valid: nothing is erased while a routine runs
    e.running = true;
    ++routineDepth_;
    // Runs at once, up to the first wait or the end. The running flag and the depth keep a
    // stopRoutines call made from inside from destroying the coroutine while it executes.
    h.resume();
    --routineDepth_;
    e.running = false;
    if (h.done()) e.dead = true;
    sweepRoutinesIfIdle();
}

void World::stopRoutines(const Script& owner, std::string_view name, bool all) {
    // Entries are only marked, since a routine may be stopping itself; a sweep destroys them once
    // they no longer run.
    for (auto& e : routines_)
        if (e.owner.serial() == owner.serial() && (all || e.name == name)) e.dead = true;
    sweepRoutinesIfIdle();
}

int World::routineCount(const Script& owner) const {
    int n = 0;
    for (auto& e : routines_)
        if (!e.dead && e.owner.serial() == owner.serial()) ++n;
    return n;
}

void World::killRoutinesOf(const GameObject& obj) {
    for (auto& e : routines_)
        if (e.owner.objectId() == obj.id()) e.dead = true;
}

void World::sweepRoutines() {
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->dead && !it->running) {
            it->handle.destroy();
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
}

void World::sweepRoutinesIfIdle() {
    // Erasing from the middle of the deque would move entries a running routine's caller still holds.
    if (!inFrame_ && routineDepth_ == 0) sweepRoutines();
}

void World::resumeRoutines(int phase) {
    ++resumePass_;
    // Routines started during this pass are appended past n and are not visited.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead || e.running) continue;
        WaitState& w = e.handle.promise().wait;
        // A wait begun in this pass is not served by it: one begun in pass 8 has startPass 8 and
        // can resume in pass 9 at the earliest.
        if (w.startPass >= resumePass_) continue;
        bool due = false;
        if (phase == 0) {
            // Waits for seconds or the next frame need a later frame, so even a 0 s wait skips the
            // current one; a load wait does not.
            bool laterFrame = w.startFrame < time_.frameCount;
            switch (w.kind) {
                // With 13 s asked for and 12.9999995 s elapsed, the epsilon lifts the sum to
                // 13.0000005 and the wait ends this frame.
                case WaitKind::Seconds: due = laterFrame && time_.time - w.startTime + kEpsilon >= w.seconds; break;
                case WaitKind::NextFrame: due = laterFrame; break;
                case WaitKind::LoadDone: due = !w.load || w.load->done; break;
                default: break;
            }
        } else {
            due = w.kind == WaitKind::EndOfFrame;
        }
        if (!due) continue;
        if (!e.owner.getBase()) { e.dead = true; continue; }
        w.kind = WaitKind::None;
        e.running = true;
        Routine::Handle h = e.handle;
        h.resume();
        RoutineEntry& again = routines_[i];  // deque references survive push_back
        again.running = false;
        if (h.done()) again.dead = true;
    }
    sweepRoutines();
}

void World::invoke(Script& owner, std::string op, double delay) {
    // A negative delay counts as 0, and the stored frame number keeps even that call from running
    // before a later frame.
    invokes_.push_back(InvokeEntry{ComponentRefBase(owner.ownerId(), owner.serial()), std::move(op),
                                   time_.time + std::max(0.0, delay), time_.frameCount, false});
}

void World::cancelInvoke(const Script& owner, std::string_view op, bool all) {
    for (auto& e : invokes_)
        if (e.owner.serial() == owner.serial() && (all || e.op == op)) e.dead = true;
}

bool World::isInvoking(const Script& owner, std::string_view op) const {
    for (auto& e : invokes_)
        if (!e.dead && e.owner.serial() == owner.serial() && (op.empty() || e.op == op)) return true;
    return false;
}

// Due calls run by due time, ties in the order they were queued: dues of 2.0, 1.5 and 2.0 run as
// indexes 1, 0, 2. The indexes hold because entries are only marked or appended until the final
// erase.
void World::runInvokes() {
    std::vector<size_t> dueList;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        const InvokeEntry& e = invokes_[i];
        if (!e.dead && e.frame < time_.frameCount && time_.time + kEpsilon >= e.due) dueList.push_back(i);
    }
    std::stable_sort(dueList.begin(), dueList.end(), [&](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
    for (size_t i : dueList) {
        if (invokes_[i].dead) continue;  // cancelled by an earlier call this frame
        // Marked first so the operation can queue itself again: the new entry carries this frame's
        // number and waits for a later one.
        invokes_[i].dead = true;
        // Copied out because the operation may call invoke, which can reallocate invokes_ and
        // leave references into it dangling.
        ComponentRefBase owner = invokes_[i].owner;
        std::string op = invokes_[i].op;
        if (auto* s = dynamic_cast<Script*>(owner.getBase())) s->callOperation(op);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

} // namespace cw
