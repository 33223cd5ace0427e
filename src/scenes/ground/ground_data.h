#pragma once
/// GroundData: a ground (circuit and its look) as read from a data file such as
/// data/winter.json. Reading never throws: a missing or broken file, or one that
/// breaks the layout rules, gives an error text and the built-in fallback ground
/// (a plain oval), so a race can still be run.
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

/// Colours of the ground's look (linear RGB 0..1).
struct GroundLook {
  glm::vec3 fogColor{0.8f, 0.85f, 0.92f};
  float fogStart = 140.0f, fogEnd = 700.0f;  ///< metres
  glm::vec3 ambientSky{0.62f, 0.68f, 0.80f}, ambientGround{0.36f, 0.38f, 0.45f};
  glm::vec3 skyTop{0.38f, 0.55f, 0.80f}, skyHorizon{0.86f, 0.90f, 0.96f},
      skyBottom{0.80f, 0.84f, 0.90f};
  float cloudCover = 0.5f;
  float sunPitch = 32.0f, sunHeading = 35.0f;  ///< degrees
  glm::vec3 sunColor{1.0f, 0.95f, 0.88f};
  float sunIntensity = 1.0f;
  glm::vec3 snow{0.93f, 0.95f, 0.99f}, snowShade{0.74f, 0.80f, 0.90f};
  glm::vec3 asphalt{0.30f, 0.31f, 0.34f};
  glm::vec3 kerbRed{0.8f, 0.12f, 0.1f}, kerbWhite{0.95f, 0.95f, 0.95f}, line{0.95f, 0.95f, 0.92f};
  glm::vec3 pine{0.10f, 0.28f, 0.17f}, trunk{0.33f, 0.22f, 0.14f};
  glm::vec3 wall{0.62f, 0.65f, 0.70f}, rock{0.45f, 0.47f, 0.52f};
};

struct GroundData {
  std::string name = "Ground";
  unsigned seed = 1;  ///< scenery placement
  std::vector<RoadNode> nodes;
  float maxBankDeg = 7.0f;       ///< banking in the tightest curves, degrees
  float fullBankRadius = 40.0f;  ///< curves this tight or tighter get the full bank, metres
  float kerbWidth = 1.2f, vergeWidth = 3.5f;  ///< metres, each side

  float wallHeight = 1.3f;
  float wallFastCurveRadius = 130.0f;  ///< outside of curves tighter than this gets a wall
  float wallDropHeight = 1.2f;         ///< a road edge higher than this above the land gets a wall
  float wallGap = 2.5f;                ///< metres between kerb and wall

  float gridBehindFinish = 9.0f, gridRowGap = 8.0f, gridLaneOffset = 3.6f;  ///< metres
  int checkpointCount = 13;  ///< not counting the finish cube
  float checkpointHeight = 6.0f, checkpointDepth = 3.0f, checkpointMargin = 4.0f;
  float rankPointSpacing = 20.0f;
  int trackerMarks = 10;
  std::vector<float> awardGroupFractions{0.2f, 0.45f, 0.7f};
  int boxesPerGroup = 3;

  float trainHeight = 8.0f;             ///< rail height above the ground at the rail, metres
  std::vector<glm::vec2> trainPoints;   ///< x, z of the closed train route

  float terrainCell = 10.0f, terrainMargin = 170.0f, hillHeight = 14.0f, roadBlend = 35.0f;
  int trees = 400, snowbanks = 80, mountains = 20;
  float treeClearance = 11.0f, mountainRadius = 720.0f;

  float snowRate = 250.0f, snowRadius = 40.0f, snowHeight = 18.0f;
  GroundLook look;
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
