/*
 * Shows the result of a finished drive from values left in the preference store. start picks the
 * panel and sound from the outcome text; on a completed level it also unlocks the next one and
 * schedules three checks a second apart. Each check sets a target, and update moves the displayed
 * figures towards the targets frame by frame. The last check stores the bonus and pays it into the
 * total earnings. The buttons then load the next level, the same one or the menu.
 */
#include "modes/pickup/GameOverScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

constexpr int kLastLevelIndex = 14;   // the pick-up scene holds levels 0 to 14
constexpr float kLoadingTime = 3.0f;

// Whole number, at least two digits, halves away from zero.
std::string twoDigits(float v) {
    // The sign is taken after rounding, so -0.4 gives "00" rather than "-00". Likewise 7.5 gives
    // "08", -3 gives "-03", and longer numbers such as 1234 pass unchanged.
    long n = std::lround(v);
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (n < 0 ? "-" : "") + digits;
}

// The clamp makes a very long frame land on the target instead of shooting past it.
float lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

} // namespace

void GameOverScript::start() {
    // Computed for the field and the printout; nothing is written back to the store at this point.
    totalEarning = PrefStore::GetInt(Keys::TotalEarning) + PrefStore::GetInt(Keys::Earning) +
                   PrefStore::GetInt(Keys::TotalBonus);
    print(std::to_string(totalEarning));

    // First values for all outcomes. After a failure they stay on screen; after a completed level
    // update replaces them with animated dollar amounts.
    TimeBonusText->text = " " + std::to_string(PrefStore::GetInt(Keys::Time)) + " Sec";
    CoinBonusText->text = " $ " + std::to_string(PrefStore::GetInt(Keys::Earning));
    TotalBonusText->text = " $ " + std::to_string(PrefStore::GetInt(Keys::TotalBonus));

    const std::string outcome = PrefStore::GetString(Keys::GameOver);
    if (outcome == "TimeUp") {
        LevelFailedSounds();
        TimeUp->setActive(true);
    }
    if (outcome == "LevelFailed") {
        LevelFailedSounds();
        LevelFailed->setActive(true);
    }
    // A failed or unknown outcome ends here, so nothing is unlocked and no bonus is scheduled.
    if (outcome != "LevelComplete") return;

    LevelCompleteSounds();
    // Unlocks just when the newest open level was played: with 4 unlocked, finishing 4 opens 5,
    // while replaying 2 changes nothing.
    if (PrefStore::GetInt(Keys::LevelUnlocked) == PrefStore::GetInt(Keys::LevelIndex))
        PrefStore::SetInt(Keys::LevelUnlocked, PrefStore::GetInt(Keys::LevelUnlocked) + 1);
    // Lets update start animating; the targets it moves towards are filled in by the three checks
    // below.
    isComplete = true;
    LevelComplete->setActive(true);
    invoke("CheckScoreBonus", 1.0f);
    invoke("CheckTimeBonus", 2.0f);
    invoke("CheckTotalBonus", 3.0f);
    totalEarning = PrefStore::GetInt(Keys::TotalEarning) + PrefStore::GetInt(Keys::TotalBonus);
}

// Each figure covers a fixed share of the remaining gap per frame, so it starts fast and slows
// near the target. With a share of 0.1 and a target of 500, the first frames give 50, then 95.
void GameOverScript::update() {
    if (!isComplete) return;
    const float t = LerpSpeed * time().deltaTime;
    TotalScoreBonus = lerp(TotalScoreBonus, ScoreBonus, t);
    TotalTimeBonus = lerp(TotalTimeBonus, TimeBonus, t);
    GameTotalBonus = lerp(GameTotalBonus, TotalBonus, t);
    CoinBonusText->text = twoDigits(TotalScoreBonus) + "$";
    TimeBonusText->text = twoDigits(TotalTimeBonus) + "$";
    TotalBonusText->text = twoDigits(GameTotalBonus) + "$";
    // Stores the target and not the animated figure, so the saved bonus does not depend on how far
    // the display has come.
    PrefStore::SetInt(Keys::TotalBonus, static_cast<int>(TotalBonus));
}

void GameOverScript::CheckScoreBonus() { ScoreBonus = static_cast<float>(PrefStore::GetInt(Keys::Earning)); }

// Seconds count one for one on top of a flat 50, so a stored time of 30 gives 80.
void GameOverScript::CheckTimeBonus() { TimeBonus = static_cast<float>(PrefStore::GetInt(Keys::Time) + 50); }

// Works both parts out again from the store, so it does not depend on the earlier two checks
// having run. With Earning 200 and Time 30 the bonus is 280, and TotalEarning rises by 560. It
// must run once per result, as each call pays again.
void GameOverScript::CheckTotalBonus() {
    const float scoreBonus = static_cast<float>(PrefStore::GetInt(Keys::Earning));
    const float timeBonus = static_cast<float>(PrefStore::GetInt(Keys::Time) + 50);
    TotalBonus = timeBonus + scoreBonus;
    PrefStore::SetInt(Keys::TotalBonus, static_cast<int>(TotalBonus));
    // The bonus is paid into the earnings twice over, as the game always has.
    PrefStore::SetInt(Keys::TotalEarning, PrefStore::GetInt(Keys::TotalEarning) + static_cast<int>(TotalBonus) +
                                              static_cast<int>(timeBonus) + static_cast<int>(scoreBonus));
    totalEarning = PrefStore::GetInt(Keys::TotalEarning);
}

void GameOverScript::NextBtnClick() {
    time().timeScale = 1;
    // Stops update, and with it the writing of the bonus each frame, while the loading panel is
    // up.
    isComplete = false;
    // Past the last level there is no level to load: stay on it and go back to
    // the menu, so the level manager never reads an index it has no level for.
    const int current = PrefStore::GetInt(Keys::LevelIndex);
    // From level 3 this gives 4; from 14 it stays at 14.
    const int next = std::min(current + 1, kLastLevelIndex);
    // Stored before the loading routines start, so the index is in place when the next scene reads
    // it.
    PrefStore::SetInt(Keys::LevelIndex, next);
    LevelComplete->setActive(false);
    LoadingPanel->setActive(true);
    startRoutine(LoadBar(kLoadingTime), "LoadBar");
    if (next == kLastLevelIndex)
        startRoutine(LoadScene(kLoadingTime), "LoadScene");
    else
        startRoutine(waitForRestart(kLoadingTime), "waitForRestart");
}

// LevelIndex is left as it is, so the stored level remains the one just played.
void GameOverScript::Restart() {
    LevelComplete->setActive(false);
    LoadingPanel->setActive(true);
    startRoutine(LoadBar(kLoadingTime), "LoadBar");
    startRoutine(waitForRestart(kLoadingTime), "waitForRestart");
}

// Loads the menu directly, with no loading panel or wait.
void GameOverScript::Home() { scenes().load(SceneId::MainMenu); }

void GameOverScript::LevelCompleteSounds() { gameObject().getComponent<cw::AudioSource>()->playOneShot(LevelCompleteSound); }

void GameOverScript::LevelFailedSounds() { gameObject().getComponent<cw::AudioSource>()->playOneShot(LevelFailedSound); }

void GameOverScript::describe(cw::ClassBuilder<GameOverScript>& c) {
    // The three Check methods are invoked by name from start, so the strings registered below must
    // stay equal to those used there.
    c.field("LevelCompleteSound", &GameOverScript::LevelCompleteSound)
        .field("LevelFailedSound", &GameOverScript::LevelFailedSound)
        .field("LevelComplete", &GameOverScript::LevelComplete)
        .field("LevelFailed", &GameOverScript::LevelFailed)
        .field("TimeUp", &GameOverScript::TimeUp)
        .field("LoadingPanel", &GameOverScript::LoadingPanel)
        .field("LoadingSlider", &GameOverScript::LoadingSlider)
        .field("LoadingTxt", &GameOverScript::LoadingTxt)
        .field("CoinBonusText", &GameOverScript::CoinBonusText)
        .field("TimeBonusText", &GameOverScript::TimeBonusText)
        .field("TotalBonusText", &GameOverScript::TotalBonusText)
        .field("LerpSpeed", &GameOverScript::LerpSpeed)
        .field("ScoreBonus", &GameOverScript::ScoreBonus)
        .field("TimeBonus", &GameOverScript::TimeBonus)
        .field("TotalBonus", &GameOverScript::TotalBonus)
        .field("TotalScoreBonus", &GameOverScript::TotalScoreBonus)
        .field("TotalTimeBonus", &GameOverScript::TotalTimeBonus)
        .field("GameTotalBonus", &GameOverScript::GameTotalBonus)
        .field("isComplete", &GameOverScript::isComplete)
        .field("totalEarning", &GameOverScript::totalEarning)
        .op("CheckScoreBonus", &GameOverScript::CheckScoreBonus)
        .op("CheckTimeBonus", &GameOverScript::CheckTimeBonus)
        .op("CheckTotalBonus", &GameOverScript::CheckTotalBonus)
        .op("NextBtnClick", &GameOverScript::NextBtnClick)
        .op("Restart", &GameOverScript::Restart)
        .op("Home", &GameOverScript::Home)
        .op("LevelCompleteSounds", &GameOverScript::LevelCompleteSounds)
        .op("LevelFailedSounds", &GameOverScript::LevelFailedSounds);
    describeLoads(c);
}

CW_REGISTER(GameOverScript);
