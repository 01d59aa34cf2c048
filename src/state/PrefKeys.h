#pragma once
// Every saved key, declared once: type, default, meaning. Scripts use these names,
// never the literal text. The game grew out of three code bases, so some facts
// (cash, name, picture, unlocks) live under several keys; they are separate values
// and nothing keeps them in step.
//
// Keys a comment marks "never written" are read by screens but no screen sets them,
// so they always read their default.

namespace Keys {

// ---- cash and rewards --------------------------------------------------------
inline constexpr const char* TotalCash = "TotalCash";        // int, 0: spendable cash (vehicles, fuel); menus of the route/parking/mode-3/city screens
inline constexpr const char* LevelCash = "LevelCash";        // int, 0: cash picked up in the current route level; banked into TotalCash and deleted when the next route level starts
inline constexpr const char* totalBalance = "totalBalance";  // int, 0: coin balance of the "Privicypanel" menu; separate from TotalCash
inline constexpr const char* coin = "coin";                  // int, 0: never written; shown as ("coin" + 50) after totalBalance
inline constexpr const char* cash = "cash";                  // int, 0 (presence tested): counter of the small coin collector, +50 per pick-up
inline constexpr const char* permission = "permission";      // int, 0: 2 once the policy panel was accepted (panel skipped); 0 or 1 shows it

// ---- settings and first start ------------------------------------------------
inline constexpr const char* SoundVolume = "SoundVolume";    // float, 0.0 (or the button-sound source's volume): sound slider start, 0..1
inline constexpr const char* MusicVolume = "MusicVolume";    // float, the music source's volume: music slider start, 0..1
inline constexpr const char* SoundSetting = "SoundSetting";  // int, 0: 0 sound on, 1 muted
inline constexpr const char* QualityIndex = "QualityIndex";  // int, 0: graphics quality 0 low, 1 medium, 2 high
inline constexpr const char* ControlIndex = "ControlIndex";  // int, 0: 0 steering buttons, 1 steering wheel
inline constexpr const char* insraction_pnl = "insraction_pnl";  // int, 0: 1 skips the profile and instruction panels on menu open
inline constexpr const char* firstStart = "firstStart";      // int, 0: 1 once the first launch was counted ("startFirstTime" logged)

// ---- player profile ------------------------------------------------------------
inline constexpr const char* Name = "Name";                  // string, "": player name typed on the profile screen (outside input)
inline constexpr const char* cuntry = "cuntry";              // string, "": country typed on the profile screen
inline constexpr const char* PIC = "PIC";                    // int, 0 (presence tested): chosen avatar picture index
inline constexpr const char* flag = "flag";                  // int, 0 (presence tested): chosen country flag index
inline constexpr const char* Profile_ok = "Profile_ok";      // int, 0: 1 once the picture step was confirmed; read by nobody
inline constexpr const char* PlayerName = "PlayerName";      // string, "": player name of the "Privicypanel" menu's profile
inline constexpr const char* Gender = "Gender";              // int, 0: 1 or 2, which gender mark is ticked; 0 none
inline constexpr const char* Profile = "Profile";            // int, 0: avatar picture index of the "Privicypanel" menu's profile
inline constexpr const char* Setit = "Setit";                // int, 0: written 0 on profile save; no effect
inline constexpr const char* curentFlag = "curentFlag";      // int, 0: never written; flag picture shown on the vehicle

// ---- level progress ---------------------------------------------------------------
inline constexpr const char* Unlockedlevels = "Unlockedlevels";          // int, 0: off-road levels completed in order; button k open when k <= this
inline constexpr const char* Unlockedlevelsmod2 = "Unlockedlevelsmod2";  // int, 0: never written; city list of the "Privicypanel" menu
inline constexpr const char* Unlockedlevelsmod3 = "Unlockedlevelsmod3";  // int, 0: maze levels unlocked, used like Unlockedlevels
inline constexpr const char* LevelIndex = "LevelIndex";                  // int, 0: pick-up level to play; only the result screen advances it
inline constexpr const char* LevelUnlocked = "LevelUnlocked";            // int, 0: highest pick-up level reached

// ---- vehicles -----------------------------------------------------------------------
inline constexpr const char* Vehicle = "Vehicle";                // int, 0: never written; bus index of the pick-up and free modes
inline constexpr const char* currentVehicle = "currentVehicle";  // int, 0: never written; bus whose door opens in the driver cut-scene
inline constexpr const char* currentstering = "currentstering";  // int, 0: never written; steering-wheel picture index
inline constexpr const char* horn = "horn";                      // int, 0: never written; horn clip index

// ---- pick-up and free mode result hand-over (read by the "GameOver" screen) ------
inline constexpr const char* Earning = "Earning";            // int, 0: score earned in the level
inline constexpr const char* Time = "Time";                  // int, 0: whole seconds left, the base of the time bonus
inline constexpr const char* TotalBonus = "TotalBonus";      // int, 0: bonus of the last level
inline constexpr const char* TotalEarning = "TotalEarning";  // int, 0: accumulated pick-up and free mode earnings; only grows
inline constexpr const char* GameOver = "GameOver";          // string, "": result panel to show: "LevelComplete", "LevelFailed" or "TimeUp"

// ---- mode availability and other -----------------------------------------------------
inline constexpr const char* PickUp = "PickUp";                      // int, 0: 1 when the pick-up mode button works
inline constexpr const char* FreeMode = "FreeMode";                  // int, 0: 1 when the free mode button works
inline constexpr const char* HighwayRacerMode = "HighwayRacerMode";  // int, 0: 1 when the highway mode button works
inline constexpr const char* distance = "distance";                  // int, 0: never written; shown on the off-road fail panel

// ---- indexed keys: prefix + decimal number, built with indexedKey() -------------------
// Each holds an int, default 0. The number is a level number or a garage position, 0 first.
namespace Prefix {
inline constexpr const char* Vehicle = "Vehicle";    // 1: garage vehicle n is owned ("Vehicle0" set by the garage's skp)
// "Levels"+n and "Levels4"+n share their text from parking level 40 on ("Levels43" is
// also city level 3): parking content must stay below 40 levels.
inline constexpr const char* Levels = "Levels";      // 1: parking level n completed, opens its button
inline constexpr const char* LevelsT = "LevelsT";    // 1: mode-3 off-road level n completed
inline constexpr const char* LevelsTt = "LevelsTt";  // 1: route level n completed
inline constexpr const char* Levels4 = "Levels4";    // 1: city level n completed
}  // namespace Prefix

}  // namespace Keys
