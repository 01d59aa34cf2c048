#pragma once
// Small steps many menu screens repeat: picture arrays and number labels.
#include <string>

#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace menu {

inline void hideAll(cw::Array<cw::ObjectRef>& items) {
    for (int i = 0; i < items.size(); ++i) items[i]->setActive(false);
}

// Hides every element, then shows element `index`.
inline void showOnly(cw::Array<cw::ObjectRef>& items, int index) {
    hideAll(items);
    items[index]->setActive(true);
}

inline void showNumber(const cw::Ref<cw::Text>& label, int value) { label->text = std::to_string(value); }

}  // namespace menu
