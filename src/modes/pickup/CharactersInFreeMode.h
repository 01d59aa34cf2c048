#pragma once
// One free-mode drop-off's passenger group: entry k is the template of the k-th
// passenger to get off.
#include "platform/Array.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"

struct CharactersInFreeMode {
    cw::Array<cw::ObjectRef> CharactersInDropPoint;
    static void describe(cw::RecordBuilder<CharactersInFreeMode>& b) {
        b.name("CharactersInFreeMode").field("CharactersInDropPoint", &CharactersInFreeMode::CharactersInDropPoint);
    }
};
