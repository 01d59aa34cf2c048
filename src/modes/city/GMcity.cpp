#include "modes/city/GMcity.h"

bool GMcity::GMcitytoMOODSSELECTION = false;

void GMcity::describe(cw::ClassBuilder<GMcity>& c) {
    c.field("player", &GMcity::player).staticField("GMcitytoMOODSSELECTION", &GMcity::GMcitytoMOODSSELECTION);
}

CW_REGISTER(GMcity);
