#pragma once
/// The race's class-wide state (statics that live across scene loads, as the
/// behaviours that own them keep them): resetRaceState() puts all of it back for
/// a new race. Each owner resets its own part in its creation step (its
/// resetForNewRace()); tests and anything else that starts a race without
/// those creation steps call this one function instead of listing the fields.
namespace bl {

/// Laps and checkpoints, the clock, the ranking places, the level score, the
/// best-lap flag, as at the start of a race.
void resetRaceState();

}  // namespace bl
