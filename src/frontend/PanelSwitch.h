#pragma once
// Lets a button show or hide a panel directly, for panels that no screen
// operation closes (the first-start instruction and profile panels).
#include "platform/Script.h"

class PanelSwitch : public cw::Script {
public:
    void Show(cw::ObjectRef panel);
    void Hide(cw::ObjectRef panel);

    static void describe(cw::ClassBuilder<PanelSwitch>& c);
};
