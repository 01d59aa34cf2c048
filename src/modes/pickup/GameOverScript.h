#pragma once
// Result screen of the pick-up and free modes: shows the outcome panel, counts up
// the bonuses of a completed level into the earnings, unlocks and moves on.
#include <string>

#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "modes/pickup/PickupSteps.h"
#include "platform/Script.h"
#include "state/SceneId.h"

class GameOverScript : public cw::Script, public pickup::Loads<GameOverScript> {
public:
    static constexpr const char* restartScene = SceneId::GamePlay;
    cw::AudioClip LevelCompleteSound;
    cw::AudioClip LevelFailedSound;
    cw::ObjectRef LevelComplete;
    cw::ObjectRef LevelFailed;
    cw::ObjectRef TimeUp;
    cw::Ref<cw::Text> CoinBonusText;
    cw::Ref<cw::Text> TimeBonusText;
    cw::Ref<cw::Text> TotalBonusText;
    float LerpSpeed = 1;

    float ScoreBonus = 0;
    float TimeBonus = 0;
    float TotalBonus = 0;
    float TotalScoreBonus = 0;
    float TotalTimeBonus = 0;
    float GameTotalBonus = 0;
    bool isComplete = false;
    int totalEarning = 0;

    void start() override;
    void update() override;

    void CheckScoreBonus();
    void CheckTimeBonus();
    void CheckTotalBonus();
    void NextBtnClick();
    void Restart();
    void Home();
    void LevelCompleteSounds();
    void LevelFailedSounds();

    static void describe(cw::ClassBuilder<GameOverScript>& c);
};
