#pragma once
/// GroundLayout: everything the scene assembly needs of a built ground: the
/// objects made (root, circuit, sun, weather), where the start places, checkpoint
/// cubes, rank-marker points, tracker marks and award groups go, and the routes
/// of the train and of the "Dreamcar01Track" mover. Positions in world metres,
/// headings in degrees (0 = +Z, 90 = +X).
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "ground_data.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/pathkit/bezier_path.h"

namespace bl {

class WaypointCircuit;
class Material;

/// A place on the road: a point on its surface and which way it faces.
struct GroundPlace {
  glm::vec3 position{0.0f};        ///< on the road surface
  glm::quat rotation{1, 0, 0, 0};  ///< facing along the road, tilted with its bank
  float heading = 0.0f;            ///< degrees
  float distance = 0.0f;           ///< metres along the road from the finish line
};

/// A checkpoint trigger box across the road.
struct CheckpointBox {
  std::string name;                ///< unique: "pointLap01".., or "LastCube"
  glm::vec3 position{0.0f};        ///< centre of the box
  glm::quat rotation{1, 0, 0, 0};  ///< box +Z along the road
  glm::vec3 size{1.0f};            ///< full edge lengths, metres (x across the road)
  float distance = 0.0f;           ///< metres along the road
};

/// One group of award boxes standing in a line across the road.
struct PlacedAwardBoxGroup {
  float distance = 0.0f;           ///< metres along the road from the finish line
  glm::quat rotation{1, 0, 0, 0};  ///< facing along the road
  /// Box centres, world metres, a metre above the road, left to right.
  std::array<glm::vec3, kBoxesPerAwardGroup> boxes{};
};

/// Places behind the usual grid: enough for a benchmark field of sixteen cars.
inline constexpr int kRearGridPlaces = 12;

struct GroundLayout {
  /// False when the ground file could not be used; the fallback ground was built.
  bool ok = false;
  /// Why the file was not used (empty when ok).
  std::string error;
  std::string name;
  /// The level music's clip name from the file ("LevelMusicWinter"); may be empty.
  std::string music;
  /// The AI drivers' pace on this ground (1 full pace).
  float aiPace = 1.0f;
  /// World height below which a car has fallen out of the world.
  float floorHeight = -50.0f;

  /// Root of every object built ("Ground"); static scenery hangs below it.
  Ref<GameObject> root;
  /// The object carrying the WaypointCircuit ("WaypointCircuit") and the circuit.
  Ref<GameObject> circuitObject;
  Ref<WaypointCircuit> circuit;
  /// The sun (a Light), the weather (a ParticleSystem) and the sky material.
  Ref<GameObject> sun;
  Ref<GameObject> weather;
  std::shared_ptr<Material> skyMaterial;

  /// Road facts: lap length (m), road width range (m), height range (m), steepest bank (deg).
  float trackLength = 0.0f;
  float roadWidthMin = 0.0f, roadWidthMax = 0.0f;
  float heightMin = 0.0f, heightMax = 0.0f;
  float maxBankDeg = 0.0f;

  /// Start grid behind the finish line: my car and the places of enemy 1, 2, 3.
  GroundPlace myCarPlace;
  std::array<GroundPlace, 3> enemyPlaces;
  /// More places behind those, two a row, for benchmark fields of more cars.
  std::vector<GroundPlace> rearGrid;  // kRearGridPlaces of them
  /// Checkpoint cubes in lap order (tagged "pointLap"), the finish cube not included.
  std::vector<CheckpointBox> checkpoints;
  /// The finish cube ("LastCube") on the finish line.
  CheckpointBox finishLine;
  /// Points of the rank marker along the road, in driving order.
  std::vector<GroundPlace> rankPoints;
  /// The tracker's ten marks along the road, in driving order.
  std::vector<glm::vec3> trackerMarks;
  /// Award box groups in driving order, four boxes each.
  std::vector<PlacedAwardBoxGroup> awardBoxGroups;
  /// Closed route of the "Dreamcar01Track" mover along the road centre.
  BezierPath dreamcarTrack;
  /// Closed route of the train (the rail top), and the same as waypoints ~10 m apart.
  BezierPath trainRoute;
  std::vector<glm::vec3> trainWaypoints;
  /// Road centre line (for cameras, followers and tests).
  BezierPath roadCentre;

  /// Triangles built in meshes and in static colliders (frame-budget checks).
  int meshTriangles = 0;
  int colliderTriangles = 0;
  /// Objects carrying a static collider (tiles and boxes).
  int colliderObjects = 0;
};

}  // namespace bl
