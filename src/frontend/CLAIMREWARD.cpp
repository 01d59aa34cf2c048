/*
 * Gates a panel on a stored acceptance value. If the value is already 2 at start, the panel is
 * hidden at once and a routine brings up `load`. Otherwise the panel is left alone until
 * `acceptpermission` or `close` runs, and each of these starts a routine that swaps the panel for
 * `load` after 2 s.
 */
#include "frontend/CLAIMREWARD.h"


#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

namespace {
constexpr int kGrant = 2000;
constexpr int kAccepted = 2;
}  // namespace

void CLAIMREWARD::start() {
    time().timeScale = 1;
    if (PrefStore::GetInt(Keys::permission) == kAccepted) {
        policypannel->setActive(false);
        startRoutine(skipPanel(), "skipPanel");
    }
}

void CLAIMREWARD::acceptpermission() {
    // Written before the 2 s wait, so the answer does not depend on the routine finishing.
    PrefStore::SetInt(Keys::permission, kAccepted);
    // Set, not added to: the grant is the balance, whatever was there before.
    PrefStore::SetInt(Keys::totalBalance, kGrant);
    startRoutine(acceptPanel(), "acceptPanel");
}

// Stores nothing and grants nothing: unless 2 was stored earlier, the next start leaves the panel
// up again.
void CLAIMREWARD::close() { startRoutine(closePanel(), "closePanel"); }

cw::Routine CLAIMREWARD::skipPanel() {
    co_await cw::waitSeconds(0);
    load->setActive(true);
    policypannel->setActive(false);
}

cw::Routine CLAIMREWARD::acceptPanel() {
    co_await cw::waitSeconds(2);
    load->setActive(true);
    policypannel->setActive(false);
}

cw::Routine CLAIMREWARD::closePanel() {
    co_await cw::waitSeconds(2);
    policypannel->setActive(false);
    load->setActive(true);
}

void CLAIMREWARD::describe(cw::ClassBuilder<CLAIMREWARD>& c) {
    using M = CLAIMREWARD;
    c.field("policypannel", &M::policypannel).field("load", &M::load)
        .op("acceptpermission", &M::acceptpermission).op("close", &M::close)
        .routine("skipPanel", &M::skipPanel).routine("acceptPanel", &M::acceptPanel)
        .routine("closePanel", &M::closePanel);
}

CW_REGISTER(CLAIMREWARD);
