#pragma once
// Contact script on each maze vehicle: the finish completes the level through the
// manager; the shutter gate, wrong-way, fire, tutorial and drum volumes switch
// scene objects; untagged hits play a crash sound with a remark.
#include "modes/maze/Mazemode.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class MazePlayer : public cw::Script {
public:
    cw::Ref<Mazemode> mode3;
    cw::Array<cw::ObjectRef> Notes;  // five remarks; a hit shows one of the first four
    float distance = 0;
    float height = 0;
    cw::Ref<cw::Image> image;  // the vehicle's flag picture
    cw::Ref<cw::AudioSource> randomSound;
    cw::Array<cw::AudioClip> audioSources;

    void start() override;
    void onTriggerEnter(cw::ObjectRef other) override;
    void onCollisionEnter(cw::ObjectRef other) override;

    void noteOff();

    cw::Routine Rokna();
    cw::Routine WORNGDELAY();

    static void describe(cw::ClassBuilder<MazePlayer>& c);
};
