/*
 * Registers the empty vehicleProperties script under its name with the platform.
 */
#include "world/vehicleProperties.h"

CW_REGISTER(vehicleProperties);
