#pragma once
/// The game's icons, by name: what an Image shows (Image::icon = icons::Pause).
/// registerGameIcons() hands their drawers to the engine; the scene wiring calls
/// it at start-up. A new icon: a name here, a drawer in game_icons.cpp.
namespace bl::icons {

inline constexpr const char* None = "";
inline constexpr const char* Pause = "pause";
inline constexpr const char* Camera = "camera";
inline constexpr const char* Brake = "brake";
inline constexpr const char* Back = "back";
inline constexpr const char* Fire = "fire";
inline constexpr const char* Nitro = "nitro";
inline constexpr const char* Play = "play";
inline constexpr const char* ArrowLeft = "arrowLeft";
inline constexpr const char* ArrowRight = "arrowRight";
inline constexpr const char* ArrowUp = "arrowUp";
inline constexpr const char* ArrowDown = "arrowDown";
inline constexpr const char* Check = "check";  // the engine's toggle mark
inline constexpr const char* Lock = "lock";
inline constexpr const char* SoundOn = "soundOn";
inline constexpr const char* SoundOff = "soundOff";
inline constexpr const char* Music = "music";
inline constexpr const char* Mail = "mail";
inline constexpr const char* Home = "home";
inline constexpr const char* Coin = "coin";

/// Registers every icon above with the engine (again is harmless).
void registerGameIcons();

}  // namespace bl::icons
