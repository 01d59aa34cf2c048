#pragma once
// Contact script on each off-road vehicle: tagged volumes start the level's scripted
// events on the manager's objects; collectables add coins, credited when the level ends.
// What it shares with the mode-3 vehicle lives in OffroadContactBase.
#include "modes/offroad/Gameplay.h"
#include "modes/offroad/OffroadContactBase.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"

class Player : public OffroadContactBase {
public:
    static cw::Ref<Player> instance;  // weak: reads empty after the scene is gone

    cw::Ref<Gameplay> game;
    cw::Ref<cw::Image> image;  // the vehicle's flag picture
    cw::ObjectRef screenDiamond, screenCoin, screenHeart;

    void start() override;
    void onTriggerEnter(cw::ObjectRef other) override;

    void coins();

    cw::Routine pasgener1();
    cw::Routine droppp();
    cw::Routine fiilingend();
    cw::Routine commmmmp();

    static void describe(cw::ClassBuilder<Player>& c);

protected:
    OffroadLevelBase& manager() const override { return *game; }

private:
    void collect(cw::ObjectRef other);
    void addCoins();
    void notice(cw::ObjectRef screen);
};
