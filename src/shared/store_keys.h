#pragma once
// Every key the game keeps in the preferences store, spelled once. The spelling
// ("TurnomentDone", "totallevelScore", "MiliSave") is what stored files hold: never "fix" it.
namespace bl::keys {

inline constexpr const char* GameMode = "GameMode";                            // 0 tournament, 1 single race
inline constexpr const char* GroundNameIndex = "GroundNameIndex";              // tournament position 1..4
inline constexpr const char* GroundNameIndexRacing = "GroundNameIndexRacing";  // single race 1..4
inline constexpr const char* TournamentDone = "TurnomentDone";                 // -1 under way, 1 ended
inline constexpr const char* SelectedCar = "selected_car";                     // car model index 0..4
inline constexpr const char* SelectedLight = "selected_light";                 // 0 none, 1..8 variant v-1
inline constexpr const char* SelectedTire = "selected_tire";                   // 0..5
inline constexpr const char* SelectedBullbar = "selected_bullbar";             // 0 none, 1..5 variant v-1
inline constexpr const char* SelectedOthers = "selected_others";               // 1 fitted
inline constexpr const char* TotalScore = "totalScore";                        // the player's money
inline constexpr const char* FightScore = "fightScore";
inline constexpr const char* RankScore = "rankScore";
inline constexpr const char* TimeScore = "timeScore";
inline constexpr const char* TotalLevelScore = "totallevelScore";
inline constexpr const char* IsSoundOn = "isSoundOn";  // inverted: 0 on, 1 off
inline constexpr const char* IsMusicOn = "isMusicOn";  // inverted: 0 on, 1 off
inline constexpr const char* MinSave = "MinSave";
inline constexpr const char* SecSave = "SecSave";
inline constexpr const char* TenthsSave = "MiliSave";  // the one float key

// Car ownership keys ("Buggy_v1"...) live with the car catalogue in cars/.
// Keys the game adds of its own (settings beyond the sound and music switches)
// go below this line, each with its meaning.
inline constexpr const char* TiltSensitivity = "tiltSensitivity";    // percent 50..200; 0 = 100
inline constexpr const char* SteeringButtons = "steeringButtons";    // 1 steer with on-screen buttons
inline constexpr const char* ControlsCardSeen = "controlsCardSeen";  // 1 once the first race showed it
inline constexpr const char* GraphicsQuality = "graphicsQuality";    // 0 automatic, 1 low, 2 medium, 3 high
inline constexpr const char* Difficulty = "difficulty";              // 1 easy, 2 normal, 3 hard; 0 = normal
// Each ground's lap record in whole tenths of a second (0: none yet); MinSave,
// SecSave and MiliSave keep the best of all grounds beside them.
inline constexpr const char* BestLapTenthsWinter = "bestLapTenthsWinter";
inline constexpr const char* BestLapTenthsAutumn = "bestLapTenthsAutumn";
inline constexpr const char* BestLapTenthsSpring = "bestLapTenthsSpring";
inline constexpr const char* BestLapTenthsSummer = "bestLapTenthsSummer";
// The places of the tournament's race on each ground, one digit a driver (me,
// then the rivals by start place), each 1..4: 2143 = me 2nd, rival 1 first,
// rival 2 fourth, rival 3 third; 0 = not raced in this tournament.
inline constexpr const char* TournamentPlacesWinter = "tournamentPlacesWinter";
inline constexpr const char* TournamentPlacesAutumn = "tournamentPlacesAutumn";
inline constexpr const char* TournamentPlacesSpring = "tournamentPlacesSpring";
inline constexpr const char* TournamentPlacesSummer = "tournamentPlacesSummer";
inline constexpr const char* TournamentPrize = "tournamentPrize";  // money the last finished tournament paid

/// The keys above by ground number 1..4 (index 0 is Winter).
inline constexpr const char* BestLapTenthsByGround[] = {BestLapTenthsWinter, BestLapTenthsAutumn,
                                                        BestLapTenthsSpring, BestLapTenthsSummer};
inline constexpr const char* TournamentPlacesByGround[] = {TournamentPlacesWinter, TournamentPlacesAutumn,
                                                           TournamentPlacesSpring, TournamentPlacesSummer};

/// Every int key above (the car ownership keys aside), for the harness that
/// stores extremes under each: a key added above belongs here too.
inline constexpr const char* EveryIntKey[] = {
    GameMode,        GroundNameIndex, GroundNameIndexRacing,
    TournamentDone,  SelectedCar,     SelectedLight,
    SelectedTire,    SelectedBullbar, SelectedOthers,
    TotalScore,      FightScore,      RankScore,
    TimeScore,       TotalLevelScore, IsSoundOn,
    IsMusicOn,       MinSave,         SecSave,
    TiltSensitivity, SteeringButtons, ControlsCardSeen,
    GraphicsQuality, Difficulty,
    BestLapTenthsWinter, BestLapTenthsAutumn, BestLapTenthsSpring,
    BestLapTenthsSummer, TournamentPlacesWinter, TournamentPlacesAutumn,
    TournamentPlacesSpring, TournamentPlacesSummer, TournamentPrize,
};

}  // namespace bl::keys
