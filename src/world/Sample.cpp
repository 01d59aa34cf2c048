/*
 * Registers Sample with the script platform; no behaviour is defined here.
 */
#include "world/Sample.h"

CW_REGISTER(Sample);
