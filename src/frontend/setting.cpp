/*
 * Copies the slider values one way each frame, so a volume set elsewhere is overwritten on the
 * next update; musicslider drives clicksound.
 */
#include "frontend/setting.h"

void setting::update() {
    gamesound->getComponent<cw::AudioSource>()->volume = volumeslider->value();
    clicksound->getComponent<cw::AudioSource>()->volume = musicslider->value();
}

void setting::describe(cw::ClassBuilder<setting>& c) {
    c.field("gamesound", &setting::gamesound).field("clicksound", &setting::clicksound)
        .field("volumeslider", &setting::volumeslider).field("musicslider", &setting::musicslider);
}

CW_REGISTER(setting);
