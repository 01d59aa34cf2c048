#pragma once
// Placed on scene objects; does nothing at run time.
#include "platform/Script.h"

class vehicleProperties : public cw::Script {};
