#pragma once
// The mode panel of scene "Privicypanel": off-road, city and maze, each opening
// its level list.
#include <string>

#include "platform/Script.h"

class MOODSSELECTION : public cw::Script {
public:
    cw::ObjectRef MOODE;  // this panel
    cw::ObjectRef level, CITYLEVELS, mazelevel;

    void start() override;

    void single();
    void citylevels2();
    void mode3();
    void back1();
    void add();
    void Ad(std::string link);
    void EventCall(std::string eventToCall);

    static void describe(cw::ClassBuilder<MOODSSELECTION>& c);
};
