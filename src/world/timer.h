#pragma once
// Level countdown clock: minutes and seconds; at 0:00 the level is lost.
#include "platform/Components.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class timer : public cw::Script {
public:
    // Kept across scene loads: a level without a table entry starts where the last clock stopped.
    static int timeLeft;   // seconds part
    static int mint;       // minutes part
    static bool isCmplt;   // level complete: while set the clock cannot fail the level
    // Set by the level, every frame, while the player reads a panel (pause, instructions, the
    // level's end): the game runs on behind them but the clock stands still. Cleared at start.
    static bool held;

    cw::Ref<cw::Text> countdown;
    cw::Ref<cw::Text> mint_txt;
    cw::ObjectRef fail_panel;
    cw::ObjectRef time_img;

    void start() override;
    void update() override;
    void onDisable() override;
    cw::Routine Countdown();

    static void describe(cw::ClassBuilder<timer>& c);
};
