#pragma once
/// Class-wide race state that both race/ and cars/ read, kept below both so
/// neither folder includes the other's behaviours for it. Only the engine may
/// be included from src/shared/.
namespace bl {

struct RaceSwitches {
  /// Sound effects on for this race (the countdown reads the stored switch at
  /// the start of each race). Every sound of a race asks this before playing.
  static inline bool isSoundOn = false;
};

}  // namespace bl
