#pragma once
// A number label that counts up to the number it holds, in steps of 10, each
// time its object is switched on. The count shown is kept between activations.
#include "platform/Components.h"
#include "platform/Script.h"

class textCoins : public cw::Script {
public:
    int value = 0;      // target, read from the label
    int updateVal = 0;  // count shown
    float speeed = 0.05f;

    void onEnable() override;
    void onDisable() override;
    cw::Routine Count();

    static void describe(cw::ClassBuilder<textCoins>& c);

private:
    cw::Text* label() const;
};
