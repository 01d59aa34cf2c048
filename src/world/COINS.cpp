#include "world/COINS.h"

#include <string>

#include "platform/GameObject.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

void COINS::start() {
    if (PrefStore::HasKey(Keys::cash)) currentcash = PrefStore::GetInt(Keys::cash);
    cashamount->text = " " + std::to_string(currentcash);
}

void COINS::onTriggerEnter(cw::ObjectRef other) {
    if (!other->compareTag("cash")) return;
    // A coin already picked up this frame is only gone at the end of it: pay it once.
    if (other->pendingDestroy()) return;
    destroy(other);
    currentcash += 50;
    PrefStore::SetInt(Keys::cash, currentcash);
    cashamount->text = " " + std::to_string(currentcash);
}

void COINS::describe(cw::ClassBuilder<COINS>& c) {
    c.field("cashamount", &COINS::cashamount).field("currentcash", &COINS::currentcash);
}

CW_REGISTER(COINS);
