#pragma once
// The maze level manager. Only the return flag the menu hub reads is here so far;
// the level rules come with the maze mode.
#include "platform/Script.h"

class Mazemode : public cw::Script {
public:
    // One-shot: set after the last level, cleared by the hub when it reads it.
    static bool MazemodetoMOODSSELECTION;

    static void describe(cw::ClassBuilder<Mazemode>& c);
};
