#include "ground_data.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bl {

namespace {

using nlohmann::json;

// Reads that never throw: a member of the wrong type reads as the default.
const json* member(const json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

void readFloat(const json& obj, const char* key, float& out) {
  if (const json* v = member(obj, key); v && v->is_number()) {
    double d = v->get<double>();
    if (std::isfinite(d)) out = static_cast<float>(d);
  }
}

void readInt(const json& obj, const char* key, int& out) {
  if (const json* v = member(obj, key); v && v->is_number()) {
    double d = v->get<double>();
    if (std::isfinite(d) && std::fabs(d) < 1e6) out = static_cast<int>(d);
  }
}

bool readVec3(const json& obj, const char* key, glm::vec3& out) {
  const json* v = member(obj, key);
  if (!v || !v->is_array() || v->size() != 3) return false;
  glm::vec3 r;
  for (int i = 0; i < 3; ++i) {
    if (!(*v)[size_t(i)].is_number()) return false;
    r[i] = (*v)[size_t(i)].get<float>();
  }
  out = r;
  return true;
}

const json& sub(const json& obj, const char* key) {
  static const json empty = json::object();
  const json* v = member(obj, key);
  return v && v->is_object() ? *v : empty;
}

void readLook(const json& j, GroundLook& l) {
  readVec3(j, "fogColor", l.fogColor);
  readFloat(j, "fogStart", l.fogStart);
  readFloat(j, "fogEnd", l.fogEnd);
  readVec3(j, "ambientSky", l.ambientSky);
  readVec3(j, "ambientGround", l.ambientGround);
  readVec3(j, "skyTop", l.skyTop);
  readVec3(j, "skyHorizon", l.skyHorizon);
  readVec3(j, "skyBottom", l.skyBottom);
  readFloat(j, "cloudCover", l.cloudCover);
  readFloat(j, "sunPitch", l.sunPitch);
  readFloat(j, "sunHeading", l.sunHeading);
  readVec3(j, "sunColor", l.sunColor);
  readFloat(j, "sunIntensity", l.sunIntensity);
  readVec3(j, "snow", l.snow);
  readVec3(j, "snowShade", l.snowShade);
  readVec3(j, "asphalt", l.asphalt);
  readVec3(j, "kerbRed", l.kerbRed);
  readVec3(j, "kerbWhite", l.kerbWhite);
  readVec3(j, "line", l.line);
  readVec3(j, "pine", l.pine);
  readVec3(j, "trunk", l.trunk);
  readVec3(j, "wall", l.wall);
  readVec3(j, "rock", l.rock);
}

// Reads the road nodes; returns an error text, empty when fine.
std::string readNodes(const json& road, float defaultWidth, std::vector<RoadNode>& out) {
  const json* nodes = member(road, "nodes");
  if (!nodes || !nodes->is_array()) return "road.nodes missing or not a list";
  for (size_t i = 0; i < nodes->size(); ++i) {
    const json& n = (*nodes)[i];
    const json *x = member(n, "x"), *y = member(n, "y"), *z = member(n, "z");
    if (!x || !z || !x->is_number() || !z->is_number() || (y && !y->is_number()))
      return "road node " + std::to_string(i) + " needs numbers x, z (and optional y)";
    RoadNode node;
    node.position = {x->get<float>(), y ? y->get<float>() : 0.0f, z->get<float>()};
    node.width = defaultWidth;
    readFloat(n, "width", node.width);
    if (!std::isfinite(node.position.x) || !std::isfinite(node.position.y) ||
        !std::isfinite(node.position.z))
      return "road node " + std::to_string(i) + " is not finite";
    if (node.width < 4.0f || node.width > 40.0f)
      return "road node " + std::to_string(i) + " width out of 4..40 m";
    if (!out.empty() && glm::length(node.position - out.back().position) < 1.0f)
      return "road node " + std::to_string(i) + " repeats the node before it";
    out.push_back(node);
  }
  if (out.size() < 4) return "road needs at least 4 nodes";
  return {};
}

}  // namespace

GroundData fallbackGroundData() {
  GroundData g;
  g.name = "Fallback";
  // Two 250 m straights joined by half circles of 95 m: about 1.1 km.
  const int arc = 8;
  for (int side = 0; side < 2; ++side) {
    float zEnd = side == 0 ? 125.0f : -125.0f;
    float dir = side == 0 ? 1.0f : -1.0f;
    g.nodes.push_back({{side == 0 ? 0.0f : 190.0f, 0.0f, side == 0 ? 0.0f : 0.0f}, 16.0f});
    for (int k = 0; k <= arc; ++k) {
      float a = 3.14159265f * float(k) / float(arc);
      float x = side == 0 ? 95.0f - 95.0f * std::cos(a) : 95.0f + 95.0f * std::cos(a);
      g.nodes.push_back({{x, 0.0f, zEnd + dir * 95.0f * std::sin(a)}, 16.0f});
    }
  }
  g.trees = 120;
  g.snowbanks = 30;
  g.mountains = 12;
  return g;
}

GroundDataResult parseGroundData(const std::string& jsonText) {
  GroundDataResult r;
  json j = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  auto fail = [&](std::string why) {
    r.data = fallbackGroundData();
    r.error = std::move(why);
    return r;
  };
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("top level is not an object");

  GroundData& g = r.data;
  if (const json* n = member(j, "name"); n && n->is_string()) g.name = n->get<std::string>();
  int seed = 1;
  readInt(j, "seed", seed);
  g.seed = static_cast<unsigned>(seed);

  const json& road = sub(j, "road");
  float width = 16.0f;
  readFloat(road, "width", width);
  if (std::string err = readNodes(road, width, g.nodes); !err.empty()) return fail(err);
  readFloat(road, "maxBankDeg", g.maxBankDeg);
  readFloat(road, "fullBankRadius", g.fullBankRadius);
  readFloat(road, "kerbWidth", g.kerbWidth);
  readFloat(road, "vergeWidth", g.vergeWidth);

  const json& walls = sub(j, "walls");
  readFloat(walls, "height", g.wallHeight);
  readFloat(walls, "fastCurveRadius", g.wallFastCurveRadius);
  readFloat(walls, "dropHeight", g.wallDropHeight);
  readFloat(walls, "gap", g.wallGap);

  const json& grid = sub(j, "grid");
  readFloat(grid, "behindFinish", g.gridBehindFinish);
  readFloat(grid, "rowGap", g.gridRowGap);
  readFloat(grid, "laneOffset", g.gridLaneOffset);

  const json& cps = sub(j, "checkpoints");
  readInt(cps, "count", g.checkpointCount);
  readFloat(cps, "height", g.checkpointHeight);
  readFloat(cps, "depth", g.checkpointDepth);
  readFloat(cps, "margin", g.checkpointMargin);
  if (g.checkpointCount < 10) return fail("checkpoints.count below 10: no lap could count");

  readFloat(j, "rankPointSpacing", g.rankPointSpacing);
  readInt(j, "trackerMarks", g.trackerMarks);
  if (g.rankPointSpacing < 2.0f) return fail("rankPointSpacing below 2 m");
  if (g.trackerMarks < 10) return fail("trackerMarks below 10");

  const json& awards = sub(j, "awardGroups");
  if (const json* f = member(awards, "atLapFraction"); f && f->is_array()) {
    g.awardGroupFractions.clear();
    for (const json& v : *f)
      if (v.is_number()) g.awardGroupFractions.push_back(v.get<float>());
  }
  readInt(awards, "boxesPerGroup", g.boxesPerGroup);

  const json& train = sub(j, "train");
  readFloat(train, "height", g.trainHeight);
  if (const json* pts = member(train, "points"); pts && pts->is_array()) {
    for (const json& p : *pts)
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        g.trainPoints.push_back({p[0].get<float>(), p[1].get<float>()});
    if (g.trainPoints.size() < 3) return fail("train.points needs at least 3 [x, z] pairs");
  }

  const json& terrain = sub(j, "terrain");
  readFloat(terrain, "cell", g.terrainCell);
  readFloat(terrain, "margin", g.terrainMargin);
  readFloat(terrain, "hillHeight", g.hillHeight);
  readFloat(terrain, "roadBlend", g.roadBlend);
  if (g.terrainCell < 2.0f || g.terrainCell > 100.0f) return fail("terrain.cell out of 2..100 m");

  const json& scenery = sub(j, "scenery");
  readInt(scenery, "trees", g.trees);
  readFloat(scenery, "treeClearance", g.treeClearance);
  readInt(scenery, "snowbanks", g.snowbanks);
  readInt(scenery, "mountains", g.mountains);
  readFloat(scenery, "mountainRadius", g.mountainRadius);

  const json& snow = sub(j, "snowfall");
  readFloat(snow, "rate", g.snowRate);
  readFloat(snow, "radius", g.snowRadius);
  readFloat(snow, "height", g.snowHeight);

  readLook(sub(j, "look"), g.look);
  return r;
}

GroundDataResult loadGroundData(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    GroundDataResult r;
    r.data = fallbackGroundData();
    r.error = "cannot open " + path;
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  GroundDataResult r = parseGroundData(text.str());
  if (!r.ok()) r.error = path + ": " + r.error;
  return r;
}

}  // namespace bl
