/*
 * Registers TouchScreen with the script platform; no behaviour is defined here.
 */
#include "world/TouchScreen.h"

CW_REGISTER(TouchScreen);
