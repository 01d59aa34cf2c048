/*
 * Turns whichever panel the caller passes on or off, keeping no state, so one instance can serve
 * many panels.
 */
#include "frontend/PanelSwitch.h"

void PanelSwitch::Show(cw::ObjectRef panel) { panel->setActive(true); }

void PanelSwitch::Hide(cw::ObjectRef panel) { panel->setActive(false); }

void PanelSwitch::describe(cw::ClassBuilder<PanelSwitch>& c) {
    c.op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
}

CW_REGISTER(PanelSwitch);
