#pragma once
// A label that counts from 0 to value1 + value2 over animationDuration seconds,
// with a sound that stops when the count ends.
#include "platform/Components.h"
#include "platform/Script.h"

class AddText : public cw::Script {
public:
    cw::Ref<cw::Text> resultText;
    float animationDuration = 2;
    cw::Ref<cw::AudioSource> Audio;
    int value1 = 20;
    int value2 = 50;
    int result = 0;

    void start() override;
    cw::Routine CountUp();

    static void describe(cw::ClassBuilder<AddText>& c);
};
