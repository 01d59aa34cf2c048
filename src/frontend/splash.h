#pragma once
// Launch splash: counts the app opening (and the very first one), then moves on to
// the scene its field names.
#include <string>

#include "platform/Script.h"

class splash : public cw::Script {
public:
    std::string Scenename;

    void start() override;
    cw::Routine LoadScene();

    static void describe(cw::ClassBuilder<splash>& c);
};
