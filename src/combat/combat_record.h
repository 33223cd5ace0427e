#pragma once
/// CombatRecord: what the run report's "combat" section tells about the fights
/// of each race: per car the awards it got, its shots by weapon and the hits it
/// scored, and my car's fight score as the sum of its additions.
///
/// A race is one visit of a ground scene (a new one after every scene change).
/// Section schema (times in game seconds):
///   combat { cars: [{race, name, awards: [{index, time}],
///                    shots: {gun, rocket, sideRocket},
///                    hits: [{time, weapon, car, push, stunStart|null, stunEnd|null, score}]}],
///            myFightScore,           my car's additions in the last race
///            racesDropped,           older races not kept (the last 32 are)
///            difficulty,             the run's: "easy", "normal" or "hard"
///            hitRates: {myCar|enemies: {gun|rocket|sideRocket: {shots, hits, rate},
///                                       sphere: {hits}}} }   the last race's
/// A gun's `shots` in hitRates are its bullets (two a shot); rockets count one each.
/// `weapon` is "gun", "rocket", "sideRocket" or "sphere"; `push` in newtons.
#include <nlohmann/json.hpp>
#include <string>

namespace bl {

class GameObject;

enum class Weapon { Gun, Rocket, SideRocket, Sphere };
const char* weaponName(Weapon w);

struct CombatRecord {
  /// Names one recorded hit, to fill in its stun's end later.
  struct HitId {
    int race = -1, car = -1, hit = -1;
  };
  /// `car` takes part in the race (reported even without awards or shots).
  static void recordCar(const GameObject& car);
  /// `car` was given award `index` at game time `time`.
  static void recordAward(const GameObject& car, int index, double time);
  /// `car` fired one shot (a gun shot is its two bullets) of `weapon`.
  static void recordShot(const GameObject& car, Weapon weapon);
  /// A hit scored by the car named `shooter` on `victim`.
  static HitId recordHit(const std::string& shooter, bool shooterIsMyCar, Weapon weapon,
                         const GameObject& victim, float push, int scoreAdded);
  /// The hit's stun began at `start` (game s).
  static void recordStunStart(HitId id, double start);
  /// The hit's stun ended at `end` (game s).
  static void recordStunEnd(HitId id, double end);
  /// Sum of my car's score additions in the last race.
  static int myFightScore();
  static nlohmann::json toJson();
  /// Forgets every race (tests).
  static void reset();
};

}  // namespace bl
