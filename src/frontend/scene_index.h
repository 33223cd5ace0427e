#pragma once
// The build index of every scene, spelled once. A ground number n (1 Winter,
// 2 Autumn, 3 Spring, 4 Summer) plays at build index n + 6.
namespace bl::scene {

inline constexpr int MainMenu = 0;  // "MainMenuScene"
inline constexpr int Privacy = 1;
inline constexpr int Contact = 2;
inline constexpr int Settings = 3;
inline constexpr int GameMode = 4;
inline constexpr int Garage = 5;        // "ChooseCarScene", the car-choice screen
inline constexpr int AdReturn = 6;      // loaded only by the end-game ad handlers
inline constexpr int GroundChoice = 6;  // the ground-choice screen stands there
inline constexpr int Winter = 7;
inline constexpr int Autumn = 8;
inline constexpr int Spring = 9;
inline constexpr int Summer = 10;
inline constexpr int Finish = 11;
inline constexpr int TournamentResult = 12;  // after the fourth ground's finish screen
inline constexpr int Count = 13;
/// The highest build index ("--scene", "--until-scene", "wait-scene" accept 0..LastIndex).
inline constexpr int LastIndex = Count - 1;

/// The scene's name at each build index (what `--scene NAME` and the scene table
/// answer to).
inline constexpr const char* Names[Count] = {
    "MainMenuScene",     "PrivacyScene", "ContactScene", "SettingsScene", "GameModeScene", "ChooseCarScene",
    "ChooseGroundScene", "WinterScene",  "AutumnScene",  "SpringScene",   "SummerScene",   "FinishScene",
    "TournamentResultScene"};

inline constexpr int FirstGround = 1;
inline constexpr int LastGround = 4;

/// Build index of ground number 1..4; -1 for any other number (loads nothing).
constexpr int groundSceneIndex(int groundNumber) {
  return groundNumber >= FirstGround && groundNumber <= LastGround ? groundNumber + 6 : -1;
}

/// The ground's name as the player reads it, by ground number 1..4 ("" for any other).
constexpr const char* groundName(int groundNumber) {
  constexpr const char* kNames[] = {"Winter", "Autumn", "Spring", "Summer"};
  return groundNumber >= FirstGround && groundNumber <= LastGround ? kNames[groundNumber - 1] : "";
}

/// Ground number 1..4 of a ground scene's build index; 0 for any other scene.
constexpr int groundNumberOf(int buildIndex) {
  return buildIndex >= Winter && buildIndex <= Summer ? buildIndex - 6 : 0;
}

}  // namespace bl::scene
