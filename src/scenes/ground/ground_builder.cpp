#include "ground_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cars/ground_surface.h"
#include "cars/out_of_world_recovery.h"
#include "baked_shadows.h"
#include "collider_tiles.h"
#include "ground_data.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_dome.h"
#include "platform/physics/collider.h"
#include "platform/vehiclekit/road_edges.h"
#include "platform/vehiclekit/waypoint_circuit.h"
#include "road_geometry.h"
#include "road_mesh.h"
#include "roadside.h"
#include "scenery.h"
#include "scenery_detail.h"
#include "terrain.h"
#include "trees.h"
#include "tunnel.h"
#include "water.h"
#include "weather_follow.h"

namespace bl {

namespace {

// Spacing of the waypoint circuit's points along the racing line, metres.
constexpr float kWaypointSpacing = 10.0f;

GroundPlace placeAt(const RoadGeometry& road, float distance, float lateral) {
  GroundPlace p;
  p.distance = distance < 0.0f ? distance + road.length() : distance;
  p.position = road.surfacePoint(distance, lateral);
  p.rotation = road.rotationAt(distance);
  p.heading = road.headingAt(distance);
  return p;
}

CheckpointBox checkpointAt(const GroundData& data, const RoadGeometry& road, float distance, std::string name) {
  RoadSection s = road.sectionAt(distance);
  CheckpointBox box;
  box.name = std::move(name);
  box.distance = s.distance;
  box.size = {2.0f * (s.halfWidth + data.kerbWidth) + 2.0f * data.checkpointMargin, data.checkpointHeight,
              data.checkpointDepth};
  box.position = s.centre + glm::vec3(0, data.checkpointHeight * 0.5f - 0.5f, 0);
  // Upright box (no bank), turned to the road's heading: cars cannot slip under it.
  box.rotation = lookRotation(glm::vec3(s.forward.x, 0.0f, s.forward.z));
  return box;
}

// Collider tile edge, metres: a few road segments a tile, so a wheel ray or a
// car box meets a handful of small triangle trees instead of the whole circuit.
constexpr float kColliderTile = 64.0f;

// A static piece of scenery: one object with a renderer and (optionally) its
// collider, split into child objects by tile.
GameObject& addStatic(Engine& engine, GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, const BuiltMesh* collider, GroundLayout& out) {
  GameObject& o = engine.createObject(name, &parent);
  if (mesh && mesh->triangleCount() > 0) {
    out.meshTriangles += mesh->triangleCount();
    o.addComponent<MeshRenderer>(std::move(mesh), std::move(material), /*isStatic=*/true);
  }
  if (collider) {
    TiledColliderCount made = addTiledCollider(engine, o, *collider, kColliderTile);
    out.colliderTriangles += made.triangles;
    out.colliderObjects += made.objects;
  }
  return o;
}

// Draws this static object's renderer only while the camera is within
// [from, to) metres of a batch cell.
void setBand(GameObject& o, float from, float to) {
  if (auto* r = o.getComponent<MeshRenderer>()) {
    r->drawFrom = from;
    r->drawTo = to;
  }
}

// A static piece of scenery in its levels of detail: the named object draws
// the near level and holds the collider, a child a level each draws the others.
GameObject& addDetailed(Engine& engine, GameObject& parent, const char* name, DetailedMesh detailed,
                        std::shared_ptr<Material> material, bool collides, GroundLayout& out) {
  GameObject& o = addStatic(engine, parent, name, detailed.near.mesh, material,
                            collides ? &detailed.near : nullptr, out);
  std::shared_ptr<Mesh> level[kDetailLevels] = {detailed.near.mesh,
                                                detailed.mid ? detailed.mid : detailed.near.mesh,
                                                detailed.far   ? detailed.far
                                                : detailed.mid ? detailed.mid
                                                               : detailed.near.mesh};
  // Each level runs until the next that has a mesh of its own.
  for (int i = 0; i < kDetailLevels; ++i) {
    if (i > 0 && level[i] == level[i - 1]) continue;
    int end = i + 1;
    while (end < kDetailLevels && level[end] == level[i]) ++end;
    float to = end < kDetailLevels ? kDetailFrom[size_t(end)] : MeshRenderer::kAnyDistance;
    if (i == 0) {
      setBand(o, 0.0f, to);
      continue;
    }
    if (!level[i] || level[i]->triangleCount() == 0) continue;
    static const char* const kLevelNames[kDetailLevels] = {"Near", "Mid", "Far"};
    GameObject& lod = engine.createObject(kLevelNames[i], &o);
    lod.addComponent<MeshRenderer>(level[i], material, /*isStatic=*/true);
    setBand(lod, kDetailFrom[size_t(i)], to);
  }
  return o;
}

void applyLook(const GroundData& data, GroundLayout& out) {
  const GroundLook& l = data.look;
  RenderSettings::reset();
  RenderSettings::fog = true;
  RenderSettings::fogColor = l.fogColor;
  RenderSettings::fogStart = l.fogStart;
  RenderSettings::fogEnd = l.fogEnd;
  RenderSettings::ambientSky = l.ambientSky;
  RenderSettings::ambientGround = l.ambientGround;
  RenderSettings::clearColor = glm::vec4(l.fogColor, 1.0f);
  out.skyMaterial = SkyDome::makeMaterial(glm::vec4(l.skyTop, 1), glm::vec4(l.skyHorizon, 1),
                                          glm::vec4(l.skyBottom, 1), glm::vec4(1, 1, 1, 1));
  out.skyMaterial->setFloat(SkyDome::kCloudCover, l.cloudCover);
  RenderSettings::skybox = out.skyMaterial;
}

void addWeather(Engine& engine, GameObject& parent, const GroundData& data, GroundLayout& out) {
  const Weather& w = data.weather;
  GameObject& o = engine.createObject("Weather", &parent);
  // Forward points down: the emission cone sprays the particles towards the ground.
  o.transform().setRotation(quatFromEuler({90.0f, 0.0f, 0.0f}));
  auto& follow = o.addComponent<WeatherFollowCamera>();
  follow.height = w.height;
  auto& ps = o.addComponent<ParticleSystem>();
  ps.lifetime = w.height / w.fallSpeed;
  ps.lifetimeJitter = 0.2f;
  ps.startSpeed = w.fallSpeed;
  ps.spread = w.spread;
  ps.rateOverTime = w.rate;
  ps.gravity = w.drift;
  ps.drag = w.drag;
  ps.startColor = w.colour;
  ps.endColor = w.endColour;
  ps.startSize = w.size;
  ps.endSize = w.endSize;
  ps.emitRadius = w.radius;
  ps.simulationSpace = SimulationSpace::Local;
  ps.maxParticles = int(w.rate * ps.lifetime * 1.1f) + 10;
  ps.playOnAwake = true;
  ps.nearFade = 2.0f;  // flakes passing the lens fade rather than blur the view
  out.weather = &o;
}

// Off-road going under a built object's colliders.
void markRough(GameObject& o, const GroundData& data) {
  auto& surface = o.addComponent<GroundSurface>();
  surface.grip = data.offRoadGrip;
  surface.drag = data.offRoadDrag;
}

// Everything that stands on the land: trees, banks, rocks, buildings, fences,
// water and bridges, tunnels, the viaduct, the gantry, the far mountains.
void buildScenery(Engine& engine, GameObject& root, const GroundData& data, const RoadGeometry& road,
                  const Terrain& terrain, const std::vector<WallRun>& walls,
                  const std::vector<glm::vec3>& trainSamples, std::shared_ptr<Material> scenery,
                  std::shared_ptr<Material> far, std::vector<std::shared_ptr<Mesh>>& casters,
                  GroundLayout& out) {
  DetailedMesh trees = buildTrees(data, road, terrain, trainSamples);
  casters.push_back(trees.far);  // the far level's outline casts much the same shadow for few faces
  addDetailed(engine, root, "Trees", trees, scenery, true, out);
  DetailedMesh banks{{buildBanks(data, road, walls, &terrain, Detail::Near), {}, {}, {}},
                     buildBanks(data, road, walls, &terrain, Detail::Mid),
                     buildBanks(data, road, walls, &terrain, Detail::Far)};
  addDetailed(engine, root, "Banks", banks, scenery, false, out);
  if (data.rocks.count > 0) {
    BuiltMesh rocks = buildRocks(data, road, terrain);
    casters.push_back(rocks.mesh);
    markRough(addStatic(engine, root, "Rocks", rocks.mesh, scenery, &rocks, out), data);
  }
  if (data.buildings.count > 0) {
    BuiltMesh houses = buildBuildings(data, road, terrain, trainSamples);
    casters.push_back(houses.mesh);
    addStatic(engine, root, "Buildings", houses.mesh, scenery, &houses, out);
  }
  // Posts and rails a hand wide are under a pixel past the mid level: not drawn there.
  if (!data.fences.empty())
    setBand(addStatic(engine, root, "Fences", buildFences(data, road, terrain, walls), scenery, nullptr, out),
            0.0f, kDetailFrom[size_t(Detail::Far)]);
  if (!data.water.empty()) addStatic(engine, root, "Water", buildWater(data), scenery, nullptr, out);
  BuiltMesh bridges = buildBridges(data, road, terrain);
  casters.push_back(bridges.mesh);
  if (bridges.mesh && bridges.mesh->triangleCount() > 0)
    addStatic(engine, root, "Bridges", bridges.mesh, scenery, &bridges, out);
  if (!data.cliffs.empty()) {
    BuiltMesh cliffs = buildCliffs(data, road, terrain);
    casters.push_back(cliffs.mesh);
    markRough(addStatic(engine, root, "Cliffs", cliffs.mesh, scenery, &cliffs, out), data);
  }
  if (!data.tunnels.empty()) {
    BuiltMesh tunnels = buildTunnels(data, road);
    casters.push_back(tunnels.mesh);
    addStatic(engine, root, "Tunnels", tunnels.mesh, scenery, &tunnels, out);
  }
  DetailedMesh viaduct{buildViaduct(data, road, trainSamples),
                       buildViaduct(data, road, trainSamples, Detail::Mid).mesh, nullptr};
  casters.push_back(viaduct.mid);
  addDetailed(engine, root, "Viaduct", viaduct, scenery, true, out);
  BuiltMesh gantry = buildGantry(data, road);
  casters.push_back(gantry.mesh);
  addStatic(engine, root, "StartGantry", gantry.mesh, scenery, &gantry, out);
  addStatic(engine, root, "Mountains", buildMountains(data, road), far, nullptr, out);
  {
    // Land under everything to the horizon, so no hole shows past the terrain.
    MeshBuilder b;
    float y = road.minHeight() - 3.0f, r = 4000.0f;
    b.addQuad({-r, y, -r}, {-r, y, r}, {r, y, r}, {r, y, -r}, glm::vec4(data.look.land, 1.0f));
    addStatic(engine, root, "FarLand", b.build(), scenery, nullptr, out);
  }
}

// A tall wall round the edge of the terrain (nothing drawn: the land rises
// there), so no car drives off the end of the world.
void addWorldBounds(Engine& engine, GameObject& root, const Terrain& terrain, float low, GroundLayout& out) {
  GameObject& bounds = engine.createObject("WorldBounds", &root);
  glm::vec2 lo = terrain.minCorner(), hi = terrain.maxCorner(), mid = 0.5f * (lo + hi), size = hi - lo;
  const float tall = 400.0f, thick = 10.0f;
  float y = low + 0.5f * tall - 60.0f;
  glm::vec3 sides[4][2] = {{{mid.x, y, lo.y - thick * 0.5f}, {size.x + 2 * thick, tall, thick}},
                           {{mid.x, y, hi.y + thick * 0.5f}, {size.x + 2 * thick, tall, thick}},
                           {{lo.x - thick * 0.5f, y, mid.y}, {thick, tall, size.y}},
                           {{hi.x + thick * 0.5f, y, mid.y}, {thick, tall, size.y}}};
  for (auto& side : sides) {
    GameObject& o = engine.createObject("WorldBound", &bounds);
    o.transform().setPosition(side[0]);
    o.addComponent<BoxCollider>(glm::vec3(0.0f), side[1]);
    ++out.colliderObjects;
  }
}

// The grid, checkpoints, rank points, tracker marks and award boxes along the road.
void placeRaceMarks(const GroundData& data, const RoadGeometry& road, GroundLayout& out) {
  // Start grid: two rows behind the finish line, my car in front on the left.
  float behind = -data.gridBehindFinish, gap = data.gridRowGap, lane = data.gridLaneOffset;
  out.myCarPlace = placeAt(road, behind, -lane);
  out.enemyPlaces = {placeAt(road, behind, lane), placeAt(road, behind - gap, -lane),
                     placeAt(road, behind - gap, lane)};
  for (int i = 0; i < kRearGridPlaces; ++i)
    out.rearGrid.push_back(placeAt(road, behind - gap * float(2 + i / 2), i % 2 ? lane : -lane));

  float len = road.length();
  out.finishLine = checkpointAt(data, road, 0.0f, "LastCube");
  for (int i = 1; i <= data.checkpointCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "pointLap%02d", i);
    out.checkpoints.push_back(checkpointAt(data, road, len * float(i) / float(data.checkpointCount + 1), name));
  }
  int rankCount = std::max(4, int(len / data.rankPointSpacing));
  for (int i = 0; i < rankCount; ++i) {
    // The first point stands a little past the line so the leaders meet it at once.
    GroundPlace p = placeAt(road, len * (float(i) + 0.5f) / float(rankCount), 0.0f);
    p.position += glm::vec3(0, 1.0f, 0);
    out.rankPoints.push_back(p);
  }
  for (int i = 0; i < data.trackerMarks; ++i)
    out.trackerMarks.push_back(road.surfacePoint(len * (float(i) + 0.5f) / float(data.trackerMarks), 0.0f) +
                               glm::vec3(0, 1.0f, 0));
  for (const AwardBoxGroup& g : data.awardBoxGroups) {
    PlacedAwardBoxGroup placed;
    placed.distance = len * g.at;
    placed.rotation = lookRotation(glm::normalize(
        glm::vec3(road.sectionAt(placed.distance).forward.x, 0.0f, road.sectionAt(placed.distance).forward.z)));
    float hw = road.sectionAt(placed.distance).halfWidth;
    for (size_t k = 0; k < placed.boxes.size(); ++k)
      placed.boxes[k] = road.surfacePoint(placed.distance, g.across[k] * hw) + glm::vec3(0, 1.0f, 0);
    out.awardBoxGroups.push_back(placed);
  }
  std::vector<glm::vec3> centreAnchors;
  for (float d = 0.0f; d < len; d += 8.0f) centreAnchors.push_back(road.surfacePoint(d, 0.0f));
  out.dreamcarTrack = BezierPath::throughPoints(centreAnchors, true, 0.5f, 0.5f);
}

// The sun's turn; its forward is the light's direction.
glm::quat sunTurnOf(const GroundData& data) {
  return quatFromEuler({data.look.sunPitch, data.look.sunHeading, 0.0f});
}

// The road's figures the race and the tests read.
void describeRoad(const GroundData& data, const RoadGeometry& road, GroundLayout& out) {
  out.name = data.name;
  out.music = data.music;
  out.aiPace = data.aiPace;
  out.roadCentre = road.centreLine();
  out.trackLength = road.length();
  out.roadWidthMin = road.minWidth();
  out.roadWidthMax = road.maxWidth();
  out.heightMin = road.minHeight();
  out.heightMax = road.maxHeight();
  out.maxBankDeg = road.maxBank();
}

// Train route: the rails run at trainHeight above the road's lowest point, so
// where they cross the road they pass over it on the viaduct. Returns the
// route's samples (once round) for the terrain and the viaduct to keep clear.
std::vector<glm::vec3> planTrainRoute(const GroundData& data, const RoadGeometry& road, GroundLayout& out) {
  std::vector<glm::vec3> trainAnchors;
  for (glm::vec2 p : data.trainPoints) trainAnchors.push_back({p.x, road.minHeight() + data.trainHeight, p.y});
  if (trainAnchors.size() >= 3) out.trainRoute = BezierPath::throughPoints(trainAnchors, true, 0.5f, 0.5f);
  std::vector<glm::vec3> trainSamples = out.trainRoute.samplePoints();
  if (!trainSamples.empty()) trainSamples.pop_back();  // closed: last repeats the first
  for (float d = 0.0f; d < out.trainRoute.length(); d += 10.0f)
    out.trainWaypoints.push_back(out.trainRoute.pointAtDistance(d));
  return trainSamples;
}

// Road, lines, walls, land and scenery, with the scenery's shadows baked into
// the land and the road, and the walls round the world.
void addLandAndScenery(Engine& engine, GameObject& root, const GroundData& data, const RoadGeometry& road,
                       Terrain& terrain, const std::vector<WallRun>& walls,
                       const std::vector<glm::vec3>& trainSamples, GroundLayout& out) {
  auto scenery = makeMaterial(glm::vec4(1.0f), "GroundScenery");
  auto far = makeMaterial(glm::vec4(1.0f), "GroundFar");
  far->fog = false;

  BuiltMesh roadMesh = buildRoadMesh(data, road, &terrain);
  addStatic(engine, root, "Road", roadMesh.mesh, scenery, &roadMesh, out);
  // Lines a few centimetres wide are under a pixel past the mid level: not drawn there.
  std::shared_ptr<Mesh> roadLines = buildRoadLines(data, road), startMarks = buildStartMarks(data, road);
  setBand(addStatic(engine, root, "RoadLines", roadLines, scenery, nullptr, out), 0.0f,
          kDetailFrom[size_t(Detail::Far)]);
  addStatic(engine, root, "StartMarks", startMarks, scenery, nullptr, out);
  addDetailed(engine, root, "Walls",
              {buildWalls(data, road, walls), buildWalls(data, road, walls, Detail::Mid).mesh,
               buildWalls(data, road, walls, Detail::Far).mesh},
              scenery, true, out);
  BuiltMesh terrainMesh{terrain.buildMesh(data.look), {}, {}};
  terrain.colliderTriangles(terrainMesh.colliderPositions, terrainMesh.colliderIndices);
  markRough(addStatic(engine, root, "Terrain", terrainMesh.mesh, scenery, &terrainMesh, out), data);
  std::vector<std::shared_ptr<Mesh>> casters;
  buildScenery(engine, root, data, road, terrain, walls, trainSamples, scenery, far, casters, out);
  // Shadows are only colours: a headless run, which draws nothing, goes without.
  if (!Application::headless())
    bakeSceneryShadows(data.look, sunTurnOf(data) * glm::vec3(0, 0, 1), terrain, casters, *terrainMesh.mesh,
                       {roadMesh.mesh.get(), roadLines.get(), startMarks.get()});
  addWorldBounds(engine, root, terrain, road.minHeight(), out);
}

// The AI's waypoint circuit, and the recovery that puts a car that falls out
// of the world or roams far from the road back on it.
void addCircuitAndRecovery(Engine& engine, GameObject& root, const GroundData& data, const RoadGeometry& road,
                           GroundLayout& out) {
  GameObject& circuitObject = engine.createObject("WaypointCircuit", &root);
  auto& circuit = circuitObject.addComponent<WaypointCircuit>(road.racingLine(kWaypointSpacing));
  out.circuitObject = &circuitObject;
  out.circuit = &circuit;
  placeRaceMarks(data, road, out);
  // The drivable band, kerbs in: what the cars' watch and recovery call the road.
  std::vector<float> halfWidths;
  for (const RoadSection& s : road.sections()) halfWidths.push_back(s.halfWidth + data.kerbWidth);
  circuitObject.addComponent<RoadEdges>().setRoad(road.centreLine(), std::move(halfWidths), road.step());

  out.floorHeight = road.minHeight() - 25.0f;
  auto& recovery = circuitObject.addComponent<OutOfWorldRecovery>();
  recovery.circuit = &circuit;
  recovery.floorHeight = out.floorHeight;
  recovery.onRoadMetres = 0.5f * road.maxWidth() + data.kerbWidth + 2.0f;
  recovery.farMetres = 0.5f * road.maxWidth() + data.kerbWidth + data.vergeWidth + 30.0f;
}

}  // namespace

GroundLayout buildGround(Engine& engine, const std::string& groundFile) {
  GroundLayout out;
  GroundDataResult read = loadGroundData(groundFile);
  if (!read.ok()) logError("ground: ", read.error, "; building the fallback ground");
  out.ok = read.ok();
  out.error = read.error;
  const GroundData& data = read.data;
  RoadGeometry road(data);
  describeRoad(data, road, out);
  std::vector<glm::vec3> trainSamples = planTrainRoute(data, road, out);
  Terrain terrain(data, road, trainSamples);
  std::vector<WallRun> walls = planWalls(data, road, terrain);

  GameObject& root = engine.createObject("Ground");
  out.root = &root;
  addLandAndScenery(engine, root, data, road, terrain, walls, trainSamples, out);
  applyLook(data, out);
  GameObject& sun = engine.createObject("Sun", &root);
  sun.transform().setRotation(sunTurnOf(data));
  auto& light = sun.addComponent<Light>();
  light.color = data.look.sunColor;
  light.intensity = data.look.sunIntensity;
  out.sun = &sun;
  addWeather(engine, root, data, out);
  addCircuitAndRecovery(engine, root, data, road, out);

  logInfo("ground ", out.name, ": lap ", int(out.trackLength), " m, ", out.meshTriangles, " triangles, ",
          walls.size(), " wall runs, ", out.colliderObjects, " collider objects with ", out.colliderTriangles,
          " triangles");
  return out;
}

}  // namespace bl
