#pragma once
// Scene "Loading": the loading screen on the way home from the off-road and maze
// levels; loads the scene its field names.
#include <string>

#include "platform/Components.h"
#include "platform/Script.h"

class Loading : public cw::Script {
public:
    cw::Ref<cw::AudioSource> sound;
    std::string scenename;

    void start() override;
    cw::Routine LoadScene();

    static void describe(cw::ClassBuilder<Loading>& c);
};
