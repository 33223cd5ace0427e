#pragma once
/// GroundData: a ground (circuit, look, scenery, weather, music) as read from a
/// data file such as data/winter.json. The reader knows no season: snow, grass
/// or sand are colours, pines or palms are tree kinds, snowfall or falling
/// leaves are weather settings, all named in the file. Reading never throws: a
/// missing or broken file, or one that breaks the layout rules, gives an error
/// text and the built-in fallback ground (a plain oval), so a race can still be
/// run. docs/grounds.md describes every member of the file.
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bl {

/// One node of the road's centre line; the road runs through the nodes in order
/// and closes from the last back to the first. Node 0 is on the finish line.
struct RoadNode {
  glm::vec3 position{0.0f};  ///< metres (y = road height)
  float width = 16.0f;       ///< road width here, metres (kerbs not included)
};

/// Colours (linear RGB 0..1), light, sky and fog of a ground.
struct GroundLook {
  glm::vec3 fogColor{0.8f, 0.85f, 0.92f};
  float fogStart = 140.0f, fogEnd = 700.0f;  ///< metres
  glm::vec3 ambientSky{0.62f, 0.68f, 0.80f}, ambientGround{0.36f, 0.38f, 0.45f};
  glm::vec3 skyTop{0.38f, 0.55f, 0.80f}, skyHorizon{0.86f, 0.90f, 0.96f}, skyBottom{0.80f, 0.84f, 0.90f};
  float cloudCover = 0.5f;
  float sunPitch = 32.0f, sunHeading = 35.0f;  ///< degrees
  glm::vec3 sunColor{1.0f, 0.95f, 0.88f};
  float sunIntensity = 1.0f;
  /// The land: its colour on the flat, on slopes, and in patches (leaf litter,
  /// flowers, darker sand) where a slow wave is high; `patchAmount` 0 for none.
  glm::vec3 land{0.93f, 0.95f, 0.99f}, landShade{0.74f, 0.80f, 0.90f};
  glm::vec3 landPatch{0.9f, 0.9f, 0.9f};
  float patchAmount = 0.0f;
  glm::vec3 asphalt{0.30f, 0.31f, 0.34f};
  glm::vec3 kerbRed{0.8f, 0.12f, 0.1f}, kerbWhite{0.95f, 0.95f, 0.95f}, line{0.95f, 0.95f, 0.92f};
  glm::vec3 wall{0.62f, 0.65f, 0.70f}, rock{0.45f, 0.47f, 0.52f};
  glm::vec3 water{0.20f, 0.36f, 0.46f};
};

/// Kinds of tree a ground can plant.
enum class TreeKind { Pine, Broadleaf, Blossom, Palm, Cactus };

/// One kind of tree scattered beside the road, in patches.
struct TreeSet {
  TreeKind kind = TreeKind::Pine;
  int count = 0;
  float clearance = 11.0f;  ///< metres kept clear beyond the verge
  float minHeight = 7.0f, maxHeight = 13.0f;
  /// Crown colours; each tree takes one (drawn at random when there are several).
  std::vector<glm::vec3> crowns{{0.07f, 0.22f, 0.12f}};
  glm::vec3 trunk{0.33f, 0.22f, 0.14f};
  /// 0..1: how much land colour lies on the crowns (snow on pines).
  float cap = 0.0f;
};

/// Far hills or peaks in a ring round the ground (drawn without fog, hazed).
struct MountainRing {
  int count = 0;
  float radius = 720.0f;  ///< metres from the ground's centre
  float minHeight = 90.0f, maxHeight = 200.0f;
  bool mesa = false;   ///< flat-topped (canyon country), else peaks
  bool capped = true;  ///< land-coloured caps (snow) on peaks
};

/// Round heaps along the verges where no wall stands (snowbanks, leaf piles, dunes).
struct BankSet {
  int count = 0;
  std::optional<glm::vec3> colour;  ///< default: the land colour, a little shaded
};

/// Boulders scattered beside the road; near ones are solid.
struct RockSet {
  int count = 0;
  float minSize = 1.5f, maxSize = 4.5f;  ///< metres across
};

/// Houses or barns standing back from the road, facing it; solid.
struct BuildingSet {
  int count = 0;
  std::vector<glm::vec3> walls{{0.85f, 0.8f, 0.7f}};
  glm::vec3 roof{0.55f, 0.2f, 0.15f};
  bool flatRoof = false;
};

/// Post-and-rail fences along the verges (outside the walls' stretches), at a
/// fraction of the lap from `from` to `to`.
struct FenceRun {
  float from = 0.0f, to = 1.0f;  ///< lap fractions; `to` may pass 1 (wraps)
  glm::vec3 colour{0.55f, 0.42f, 0.3f};
};

/// A river or lake: the land sinks below the water level along the polyline
/// (one point makes a round lake), the road crosses it on a bridge.
struct WaterBody {
  std::vector<glm::vec2> points;  ///< x, z
  float width = 24.0f;            ///< metres of open water across
};

/// A stretch of road between rock cliffs (a canyon), in lap fractions.
struct CliffRun {
  float from = 0.0f, to = 0.0f;
  float height = 18.0f;  ///< metres the cliffs rise above the road
};

/// A stretch of road under a roof (tunnel or underpass), in lap fractions.
struct TunnelRun {
  float from = 0.0f, to = 0.0f;
};

/// Particles falling round the camera: snow, leaves, petals, dust.
struct Weather {
  float rate = 250.0f;                 ///< particles a second
  float radius = 40.0f;                ///< metres round the emitter
  float height = 18.0f;                ///< metres above the camera they start
  float fallSpeed = 3.0f;              ///< m/s down at the start
  float spread = 18.0f;                ///< degrees of the emission cone
  glm::vec3 drift{0.4f, -0.3f, 0.2f};  ///< m/s² (the breeze)
  float drag = 0.1f;
  float size = 0.18f, endSize = 0.15f;  ///< metres
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 0.95f}, endColour{1.0f, 1.0f, 1.0f, 0.6f};
};

/// Boxes per award box group (the award box behaviours rely on four).
inline constexpr int kBoxesPerAwardGroup = 4;

/// One group of award boxes across the road.
struct AwardBoxGroup {
  float at = 0.0f;  ///< lap fraction 0..1 of the group's line across the road
  /// Where each box stands across the road: -1 the left edge, 0 the centre,
  /// 1 the right edge (of the asphalt).
  std::array<float, kBoxesPerAwardGroup> across{-0.82f, -0.27f, 0.27f, 0.82f};
};

struct GroundData {
  std::string name = "Ground";
  /// Level music: the clip's name ("LevelMusicWinter"); empty for none.
  std::string music;
  unsigned seed = 1;  ///< scenery placement
  std::vector<RoadNode> nodes;
  float maxBankDeg = 7.0f;                    ///< banking in the tightest curves, degrees
  float fullBankRadius = 40.0f;               ///< curves this tight or tighter get the full bank, metres
  float kerbWidth = 1.2f, vergeWidth = 3.5f;  ///< metres, each side

  float wallHeight = 1.3f;
  float wallFastCurveRadius = 130.0f;  ///< outside of curves tighter than this gets a wall
  float wallDropHeight = 1.2f;         ///< a road edge higher than this above the land gets a wall
  float wallGap = 2.5f;                ///< metres between kerb and wall

  float gridBehindFinish = 9.0f, gridRowGap = 8.0f, gridLaneOffset = 3.6f;  ///< metres
  int checkpointCount = 13;                                                 ///< not counting the finish cube
  float checkpointHeight = 6.0f, checkpointDepth = 3.0f, checkpointMargin = 4.0f;
  float rankPointSpacing = 20.0f;
  int trackerMarks = 10;
  std::vector<AwardBoxGroup> awardBoxGroups;

  float trainHeight = 8.0f;            ///< rail height above the road's lowest point, metres
  std::vector<glm::vec2> trainPoints;  ///< x, z of the closed train route

  float terrainCell = 10.0f, terrainMargin = 170.0f, hillHeight = 14.0f, roadBlend = 35.0f;

  std::vector<TreeSet> trees;
  BankSet banks;
  MountainRing mountains;
  RockSet rocks;
  BuildingSet buildings;
  std::vector<FenceRun> fences;
  float waterLevel = 0.0f;  ///< metres; only used with water bodies
  std::vector<WaterBody> water;
  std::vector<TunnelRun> tunnels;
  std::vector<CliffRun> cliffs;

  Weather weather;
  GroundLook look;

  /// Off the road (land, banks): tyre grip as a share of the road's, and a
  /// rolling drag (1/s) that takes speed away, so cutting corners does not pay.
  float offRoadGrip = 0.6f, offRoadDrag = 0.6f;
  /// Pace of the AI drivers on this ground: 1 their full pace, lower is gentler.
  float aiPace = 1.0f;
};

/// What reading a ground file gives: always a usable ground; `error` empty on success.
struct GroundDataResult {
  GroundData data;
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Reads and checks a ground from JSON text; on any fault: the fallback and the error.
GroundDataResult parseGroundData(const std::string& jsonText);
/// Reads the file at `path` (see parseGroundData); an unreadable file is an error too.
GroundDataResult loadGroundData(const std::string& path);
/// The built-in fallback ground: an oval of about 1 km, flat, plain.
GroundData fallbackGroundData();

}  // namespace bl
