#pragma once
// The scene names scripts load, exactly as the build list holds them.
namespace SceneId {
inline constexpr const char* SPLASH = "SPLASH";
inline constexpr const char* Splash1 = "Splash1";
inline constexpr const char* Splash_LOdings2 = "Splash_LOdings2";
inline constexpr const char* profile = "profile";
inline constexpr const char* Privicypanel = "Privicypanel";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Loading = "Loading";
inline constexpr const char* Gameplay = "Gameplay";
inline constexpr const char* Gameplay_mode3 = "Gameplay_mode3";
inline constexpr const char* Citymode = "Citymode";
inline constexpr const char* Mazemode = "Mazemode";
inline constexpr const char* Parking = "Parking";
inline constexpr const char* GamePlay = "GamePlay";
inline constexpr const char* FreeMode = "FreeMode";
inline constexpr const char* GameOver = "GameOver";
inline constexpr const char* MenuHighwayRacer = "MenuHighwayRacer";
// Every name above: what the content check looks for in the build list.
inline constexpr const char* all[] = {SPLASH,  Splash1,   Splash_LOdings2, profile,  Privicypanel, MainMenu,
                                      Loading, Gameplay,  Gameplay_mode3,  Citymode, Mazemode,     Parking,
                                      GamePlay, FreeMode, GameOver,        MenuHighwayRacer};
} // namespace SceneId
