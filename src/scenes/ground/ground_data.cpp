/*
 * Turns the JSON text of a ground into a checked GroundData, and puts the fallback oval in its
 * place when the text is refused. loadGroundData reads the file and hands its text to
 * parseGroundData, which runs the section readers one after another on the same GroundData.
 * Optional members that are missing or of the wrong type mostly keep the defaults set in the
 * struct, while broken layout rules come back as an error text. The first such text stops the
 * reading, and what was filled in so far is thrown away. Colours and light are read last, because
 * nothing in them can refuse a ground.
 */
#include "ground_data.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_read.h"
#include "platform/core/math_constants.h"

namespace bl {

namespace {

using nlohmann::json;

// Reads into a field that keeps its default when the member is missing, of
// another type or out of range (the JSON helpers never throw).
void readFloat(const json& obj, const char* key, float& out) {
  // Infinite and NaN values are dropped here, so the range checks in the section readers compare
  // ordinary numbers.
  if (std::optional<double> d = jsonNumber(obj, key); d && std::isfinite(*d)) out = static_cast<float>(*d);
}

// Whole or not (a count of 12.7 reads as 12), within a million either way.
void readInt(const json& obj, const char* key, int& out) {
  // The bound is tested before the cast because converting a double too large for int is undefined
  // behaviour. A value of 2000000 therefore leaves the default in place instead of reaching the
  // caller's range check.
  if (std::optional<double> d = jsonNumber(obj, key); d && std::isfinite(*d) && std::fabs(*d) < 1e6)
    out = static_cast<int>(*d);
}

void readBool(const json& obj, const char* key, bool& out) {
  if (std::optional<bool> b = jsonBool(obj, key)) out = *b;
}

// An array of exactly N numbers into a glm vector; false (and `out` untouched) otherwise.
template <int N>
bool vectorOf(const json* v, glm::vec<N, float>& out) {
  // The length must match exactly: a colour given as [r, g, b, a] is refused by the three-number
  // form rather than cut short.
  if (!v || !v->is_array() || v->size() != size_t(N)) return false;
  glm::vec<N, float> r;
  for (int i = 0; i < N; ++i) {
    if (!(*v)[size_t(i)].is_number()) return false;
    r[i] = (*v)[size_t(i)].get<float>();
  }
  // Written only after all N entries have passed, so a bad last entry cannot leave a mix of new
  // and default components.
  out = r;
  return true;
}

bool readVec3(const json& obj, const char* key, glm::vec3& out) { return vectorOf(jsonMember(obj, key), out); }
bool readVec4(const json& obj, const char* key, glm::vec4& out) { return vectorOf(jsonMember(obj, key), out); }

// The member object, or an empty one, so reads from it keep their defaults.
const json& sub(const json& obj, const char* key) {
  // Static, because the function returns a reference: the empty object has to outlive the call.
  // The other result points into the caller's document and is good only as long as that document
  // lives.
  static const json empty = json::object();
  const json* v = jsonObject(obj, key);
  return v ? *v : empty;
}

// A list of colours; false (and `out` untouched) unless every entry is [r, g, b].
bool readColourList(const json& obj, const char* key, std::vector<glm::vec3>& out) {
  const json* v = jsonArray(obj, key);
  // An empty list counts as no list, so the default colours stay and a later pick from the list
  // always has at least one entry.
  if (!v || v->empty()) return false;
  std::vector<glm::vec3> list;
  for (const json& c : *v) {
    glm::vec3 colour;
    if (!vectorOf(&c, colour)) return false;
    list.push_back(colour);
  }
  // The colours are gathered aside and moved over at the end; one bad entry drops the whole list
  // and keeps the defaults.
  out = std::move(list);
  return true;
}

// Each member stands alone: a malformed colour keeps its default while its neighbours are still
// read. Values are taken as given, with no clamping to 0..1.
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
  readVec3(j, "land", l.land);
  readVec3(j, "landShade", l.landShade);
  readVec3(j, "landPatch", l.landPatch);
  readFloat(j, "patchAmount", l.patchAmount);
  readVec3(j, "asphalt", l.asphalt);
  readVec3(j, "kerbRed", l.kerbRed);
  readVec3(j, "kerbWhite", l.kerbWhite);
  readVec3(j, "line", l.line);
  readVec3(j, "wall", l.wall);
  readVec3(j, "rock", l.rock);
  readVec3(j, "water", l.water);
}

// The match is exact and case-sensitive, so "Pine" gives nullopt, which readScenery turns into a
// refusal. A new kind needs a row here and a word in that error text.
std::optional<TreeKind> treeKindNamed(const std::string& name) {
  static const std::pair<const char*, TreeKind> kinds[] = {{"pine", TreeKind::Pine},
                                                           {"broadleaf", TreeKind::Broadleaf},
                                                           {"blossom", TreeKind::Blossom},
                                                           {"palm", TreeKind::Palm},
                                                           {"cactus", TreeKind::Cactus}};
  for (auto [n, k] : kinds)
    if (name == n) return k;
  return std::nullopt;
}

// Scenery kinds; returns an error text, empty when fine.
std::string readScenery(const json& s, GroundData& g) {
  if (const json* trees = jsonArray(s, "trees")) {
    for (size_t i = 0; i < trees->size(); ++i) {
      const json& t = (*trees)[i];
      TreeSet set;
      std::optional<std::string> kind = jsonString(t, "kind");
      std::optional<TreeKind> k = kind ? treeKindNamed(*kind) : std::nullopt;
      // The kind is the one required member of a tree set; without a count the set is accepted and
      // stays at 0 trees.
      if (!k)
        return "scenery.trees[" + std::to_string(i) + "].kind is not pine, broadleaf, blossom, palm or cactus";
      set.kind = *k;
      readInt(t, "count", set.count);
      readFloat(t, "clearance", set.clearance);
      readFloat(t, "minHeight", set.minHeight);
      readFloat(t, "maxHeight", set.maxHeight);
      readColourList(t, "crowns", set.crowns);
      readVec3(t, "trunk", set.trunk);
      readFloat(t, "cap", set.cap);
      // The limit holds for each set by itself, not for the sum over all sets.
      if (set.count < 0 || set.count > 3000)
        return "scenery.trees[" + std::to_string(i) + "].count out of 0..3000";
      // Checked after both reads, so defaults take part: a set that gives only minHeight 15 is
      // refused, as maxHeight is still 13.
      if (set.minHeight <= 0.0f || set.maxHeight < set.minHeight)
        return "scenery.trees[" + std::to_string(i) + "] heights need 0 < minHeight <= maxHeight";
      g.trees.push_back(std::move(set));
    }
  }
  const json& banks = sub(s, "banks");
  readInt(banks, "count", g.banks.count);
  // Read into a local first so that the optional stays unset when the file gives no valid colour;
  // unset is what tells the user of the data to derive the colour from the land.
  if (glm::vec3 c; readVec3(banks, "colour", c)) g.banks.colour = c;

  const json& m = sub(s, "mountains");
  readInt(m, "count", g.mountains.count);
  readFloat(m, "radius", g.mountains.radius);
  readFloat(m, "minHeight", g.mountains.minHeight);
  readFloat(m, "maxHeight", g.mountains.maxHeight);
  readBool(m, "capped", g.mountains.capped);
  // A missing shape keeps the default, but a string other than the two known words refuses the
  // ground.
  if (std::optional<std::string> shape = jsonString(m, "shape")) {
    const std::string& v = *shape;
    if (v != "peak" && v != "mesa") return "scenery.mountains.shape is not peak or mesa";
    g.mountains.mesa = v == "mesa";
  }

  const json& rocks = sub(s, "rocks");
  readInt(rocks, "count", g.rocks.count);
  readFloat(rocks, "minSize", g.rocks.minSize);
  readFloat(rocks, "maxSize", g.rocks.maxSize);

  const json& b = sub(s, "buildings");
  readInt(b, "count", g.buildings.count);
  readColourList(b, "walls", g.buildings.walls);
  readVec3(b, "roof", g.buildings.roof);
  readBool(b, "flatRoof", g.buildings.flatRoof);

  if (const json* fences = jsonArray(s, "fences"))
    for (const json& f : *fences) {
      FenceRun run;
      readFloat(f, "from", run.from);
      readFloat(f, "to", run.to);
      readVec3(f, "colour", run.colour);
      // With the defaults 0 and 1, a run that gives only from 0.5 covers 0.5..1. There is no upper
      // limit on the end, so 0.9 to 1.1 passes as a run across the finish line.
      if (run.to <= run.from) return "scenery.fences: each run needs from < to";
      g.fences.push_back(run);
    }
  // One check for the four single counts, placed after all of them are read; the tree counts were
  // checked set by set above.
  for (int count : {g.banks.count, g.mountains.count, g.rocks.count, g.buildings.count})
    if (count < 0 || count > 3000) return "scenery counts must be 0..3000";
  return {};
}

std::string readWater(const json& w, GroundData& g) {
  // The level is read even when there are no bodies, and a ground without a list of bodies is
  // accepted as dry.
  readFloat(w, "level", g.waterLevel);
  const json* bodies = jsonArray(w, "bodies");
  if (!bodies) return {};
  for (size_t i = 0; i < bodies->size(); ++i) {
    const json& b = (*bodies)[i];
    WaterBody body;
    readFloat(b, "width", body.width);
    if (const json* pts = jsonArray(b, "points"))
      for (const json& p : *pts)
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
          body.points.push_back({p[0].get<float>(), p[1].get<float>()});
    // Entries that are not a pair of numbers were skipped above, so this refuses a body only when
    // no usable point is left. A single point is enough.
    if (body.points.empty()) return "water.bodies[" + std::to_string(i) + "] needs [x, z] points";
    if (body.width < 2.0f || body.width > 400.0f)
      return "water.bodies[" + std::to_string(i) + "].width out of 2..400 m";
    g.water.push_back(std::move(body));
  }
  return {};
}

// Award box groups: at least four a lap, four boxes each.
std::string readAwardBoxGroups(const json& j, GroundData& g) {
  const json* groups = jsonArray(j, "awardBoxGroups");
  if (!groups) return "awardBoxGroups missing or not a list";
  for (size_t i = 0; i < groups->size(); ++i) {
    const json& e = (*groups)[i];
    std::string where = "awardBoxGroups[" + std::to_string(i) + "]";
    AwardBoxGroup group;
    const json* at = jsonMember(e, "at");
    // Unlike most numbers in the file this one has no usable default: a group without its place on
    // the lap refuses the ground.
    if (!at || !at->is_number()) return where + ".at (a lap fraction) missing";
    group.at = at->get<float>();
    // The end is excluded because the lap is closed: fraction 1 would be the same line as fraction
    // 0.
    if (!(group.at >= 0.0f && group.at < 1.0f)) return where + ".at out of 0..1";
    // Leaving the member out keeps the default spread of the four boxes; giving it means giving
    // all four places.
    if (const json* across = jsonMember(e, "across")) {
      if (!across->is_array() || across->size() != size_t(kBoxesPerAwardGroup))
        return where + ".across needs " + std::to_string(kBoxesPerAwardGroup) + " numbers (boxes a group)";
      for (size_t k = 0; k < group.across.size(); ++k) {
        const json& v = (*across)[k];
        // Compared as floats, so 0.9 itself passes and 0.95 is refused. The limit keeps box
        // centres inside the asphalt edges, which lie at -1 and 1.
        if (!v.is_number() || std::fabs(v.get<float>()) > 0.9f)
          return where + ".across needs numbers in -0.9..0.9 (on the road)";
        group.across[k] = v.get<float>();
      }
    }
    g.awardBoxGroups.push_back(group);
  }
  // An empty list ends here, while a missing one was refused at the top with its own text.
  if (g.awardBoxGroups.size() < 4) return "awardBoxGroups: a lap needs at least 4 groups";
  return {};
}

// Reads the road nodes; returns an error text, empty when fine.
std::string readNodes(const json& road, float defaultWidth, std::vector<RoadNode>& out) {
  const json* nodes = jsonArray(road, "nodes");
  if (!nodes) return "road.nodes missing or not a list";
  for (size_t i = 0; i < nodes->size(); ++i) {
    const json& n = (*nodes)[i];
    const json *x = jsonMember(n, "x"), *y = jsonMember(n, "y"), *z = jsonMember(n, "z");
    // Height may be left out and then counts as 0, but a height that is present and not a number
    // is refused rather than ignored.
    if (!x || !z || !x->is_number() || !z->is_number() || (y && !y->is_number()))
      return "road node " + std::to_string(i) + " needs numbers x, z (and optional y)";
    RoadNode node;
    node.position = {x->get<float>(), y ? y->get<float>() : 0.0f, z->get<float>()};
    node.width = defaultWidth;
    readFloat(n, "width", node.width);
    if (!std::isfinite(node.position.x) || !std::isfinite(node.position.y) || !std::isfinite(node.position.z))
      return "road node " + std::to_string(i) + " is not finite";
    // This also checks the road's default width, through the nodes that use it: a road width of 50
    // is refused at the first node without a width of its own.
    if (node.width < 4.0f || node.width > 40.0f)
      return "road node " + std::to_string(i) + " width out of 4..40 m";
    // The distance is measured in 3D to the node before. Nodes at (0, 0, 0) and (0.5, 0, 0.5) are
    // about 0.71 m apart and refused, which keeps a direction between neighbours well defined.
    if (!out.empty() && glm::length(node.position - out.back().position) < 1.0f)
      return "road node " + std::to_string(i) + " repeats the node before it";
    out.push_back(node);
  }
  if (out.size() < 4) return "road needs at least 4 nodes";
  return {};
}

// The sections of a ground file: each reader fills its part of the ground from
// the whole document and returns why the file is refused, or "".
using SectionReader = std::string (*)(const json& j, GroundData& g);

// Without a road object, sub gives an empty one, and the missing node list then refuses the
// ground.
std::string readRoad(const json& j, GroundData& g) {
  const json& road = sub(j, "road");
  // The width for nodes that name none; it is not stored in the ground itself, so it must be read
  // before readNodes runs.
  float width = 16.0f;
  readFloat(road, "width", width);
  if (std::string err = readNodes(road, width, g.nodes); !err.empty()) return err;
  readFloat(road, "maxBankDeg", g.maxBankDeg);
  readFloat(road, "fullBankRadius", g.fullBankRadius);
  readFloat(road, "kerbWidth", g.kerbWidth);
  readFloat(road, "vergeWidth", g.vergeWidth);
  return "";
}

// Nothing here is range-checked; the reader always returns an empty text and shares the signature
// only to fit the list in parseGroundData.
std::string readWallsAndGrid(const json& j, GroundData& g) {
  const json& walls = sub(j, "walls");
  readFloat(walls, "height", g.wallHeight);
  readFloat(walls, "fastCurveRadius", g.wallFastCurveRadius);
  readFloat(walls, "dropHeight", g.wallDropHeight);
  readFloat(walls, "gap", g.wallGap);
  const json& grid = sub(j, "grid");
  readFloat(grid, "behindFinish", g.gridBehindFinish);
  readFloat(grid, "rowGap", g.gridRowGap);
  readFloat(grid, "laneOffset", g.gridLaneOffset);
  return "";
}

std::string readCheckpoints(const json& j, GroundData& g) {
  const json& cps = sub(j, "checkpoints");
  readInt(cps, "count", g.checkpointCount);
  readFloat(cps, "height", g.checkpointHeight);
  readFloat(cps, "depth", g.checkpointDepth);
  readFloat(cps, "margin", g.checkpointMargin);
  // The check covers the default too, so lowering the default of 13 below 10 would refuse every
  // file that leaves the count out.
  if (g.checkpointCount < 10) return "checkpoints.count below 10: no lap could count";
  return "";
}

std::string readRanking(const json& j, GroundData& g) {
  readFloat(j, "rankPointSpacing", g.rankPointSpacing);
  readInt(j, "trackerMarks", g.trackerMarks);
  if (g.rankPointSpacing < 2.0f) return "rankPointSpacing below 2 m";
  if (g.trackerMarks < 10) return "trackerMarks below 10";
  return "";
}

std::string readTrain(const json& j, GroundData& g) {
  const json& train = sub(j, "train");
  readFloat(train, "height", g.trainHeight);
  // A ground without the list is fine and leaves the route empty. Once a list is given, malformed
  // pairs are skipped and at least three good ones must remain, so four entries with two bad ones
  // are refused.
  if (const json* pts = jsonArray(train, "points")) {
    for (const json& p : *pts)
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        g.trainPoints.push_back({p[0].get<float>(), p[1].get<float>()});
    if (g.trainPoints.size() < 3) return "train.points needs at least 3 [x, z] pairs";
  }
  return "";
}

std::string readTerrain(const json& j, GroundData& g) {
  const json& terrain = sub(j, "terrain");
  readFloat(terrain, "cell", g.terrainCell);
  readFloat(terrain, "margin", g.terrainMargin);
  readFloat(terrain, "hillHeight", g.hillHeight);
  readFloat(terrain, "roadBlend", g.roadBlend);
  // The lower bound matters for cost as well: halving the cell size gives about four times as many
  // cells over the same area.
  if (g.terrainCell < 2.0f || g.terrainCell > 100.0f) return "terrain.cell out of 2..100 m";
  return "";
}

std::string readSceneryAndWater(const json& j, GroundData& g) {
  // Scenery and water are both optional: sub passes an empty object for a missing one, and the
  // readers then leave the defaults.
  if (std::string err = readScenery(sub(j, "scenery"), g); !err.empty()) return err;
  return readWater(sub(j, "water"), g);
}

std::string readTunnelsAndCliffs(const json& j, GroundData& g) {
  if (const json* tunnels = jsonArray(j, "tunnels"))
    for (const json& t : *tunnels) {
      TunnelRun run;
      readFloat(t, "from", run.from);
      readFloat(t, "to", run.to);
      // Both ends default to 0, so a run that lacks its end is refused here. Only the length is
      // capped, not the end: 0.9 to 1.1 passes with a length of 0.2.
      if (!(run.from >= 0.0f && run.to > run.from && run.to - run.from < 0.3f))
        return "tunnels: each needs 0 <= from < to, shorter than 0.3 of the lap";
      g.tunnels.push_back(run);
    }
  if (const json* cliffs = jsonArray(j, "cliffs"))
    for (const json& c : *cliffs) {
      CliffRun run;
      readFloat(c, "from", run.from);
      readFloat(c, "to", run.to);
      readFloat(c, "height", run.height);
      // The height defaults to 18 m, so leaving it out is fine and only an explicit zero or
      // negative one is refused.
      if (!(run.from >= 0.0f && run.to > run.from && run.to - run.from < 0.5f && run.height > 0.0f))
        return "cliffs: each needs 0 <= from < to, shorter than half the lap, and a height";
      g.cliffs.push_back(run);
    }
  return "";
}

std::string readWeather(const json& j, GroundData& g) {
  const json& weather = sub(j, "weather");
  Weather& w = g.weather;
  readFloat(weather, "rate", w.rate);
  readFloat(weather, "radius", w.radius);
  readFloat(weather, "height", w.height);
  readFloat(weather, "fallSpeed", w.fallSpeed);
  readFloat(weather, "spread", w.spread);
  readVec3(weather, "drift", w.drift);
  readFloat(weather, "drag", w.drag);
  readFloat(weather, "size", w.size);
  readFloat(weather, "endSize", w.endSize);
  readVec4(weather, "colour", w.colour);
  readVec4(weather, "endColour", w.endColour);
  // A rate of 0 is allowed; since the default is 250, a file must name 0 to get no particles.
  if (w.rate < 0.0f || w.rate > 2000.0f) return "weather.rate out of 0..2000 a second";
  if (w.fallSpeed <= 0.1f || w.height <= 0.0f) return "weather needs fallSpeed > 0.1 and height > 0";
  return "";
}

std::string readOffRoadAndPace(const json& j, GroundData& g) {
  const json& offRoad = sub(j, "offRoad");
  readFloat(offRoad, "grip", g.offRoadGrip);
  readFloat(offRoad, "drag", g.offRoadDrag);
  // The lower end is excluded and the upper included: 0.05 is refused, 1 (the same grip as on the
  // road) is accepted.
  if (!(g.offRoadGrip > 0.05f && g.offRoadGrip <= 1.0f)) return "offRoad.grip out of 0.05..1";
  if (!(g.offRoadDrag >= 0.0f && g.offRoadDrag <= 5.0f)) return "offRoad.drag out of 0..5";
  readFloat(sub(j, "ai"), "pace", g.aiPace);
  if (!(g.aiPace >= 0.5f && g.aiPace <= 1.2f)) return "ai.pace out of 0.5..1.2";
  return "";
}
}  // namespace

// The result is not run through the section checks, so whoever edits it must keep to them by hand:
// at least four nodes a metre or more apart, and at least four award box groups.
GroundData fallbackGroundData() {
  GroundData g;
  g.name = "Fallback";
  // Two 250 m straights joined by half circles of 95 m: about 1.1 km.
  const int arc = 8;
  // Side 0 runs up x = 0 from the finish line and turns over z = 125 to x = 190; side 1 comes back
  // down x = 190 and turns below z = -125 to x = 0. The road then closes to the first node. Each
  // side adds one mid-straight node and nine arc nodes, 20 in all.
  for (int side = 0; side < 2; ++side) {
    float zEnd = side == 0 ? 125.0f : -125.0f;
    float dir = side == 0 ? 1.0f : -1.0f;
    g.nodes.push_back({{side == 0 ? 0.0f : 190.0f, 0.0f, side == 0 ? 0.0f : 0.0f}, 16.0f});
    for (int k = 0; k <= arc; ++k) {
      // The angle goes from 0 to 180 degrees in steps of 22.5. On side 0, k = 0 gives (0, 125), k
      // = 4 the top of the curve at (95, 220), and k = 8 gives (190, 125).
      float a = kPi * float(k) / float(arc);
      float x = side == 0 ? 95.0f - 95.0f * std::cos(a) : 95.0f + 95.0f * std::cos(a);
      g.nodes.push_back({{x, 0.0f, zEnd + dir * 95.0f * std::sin(a)}, 16.0f});
    }
  }
  TreeSet trees;
  trees.count = 120;
  g.trees.push_back(trees);
  g.banks.count = 30;
  g.mountains.count = 12;
  // Four groups are the fewest a file may have; their boxes keep the default places across the
  // road.
  for (float at : {0.15f, 0.4f, 0.65f, 0.9f}) g.awardBoxGroups.push_back({at});
  return g;
}

GroundDataResult parseGroundData(const std::string& jsonText) {
  GroundDataResult r;
  std::optional<json> parsed = parseJson(jsonText);
  auto fail = [&](std::string why) {
    // Replaces the whole ground, so sections already read do not mix with the fallback. Its name
    // becomes "Fallback" as well, and the error text is the only trace of the refused file.
    r.data = fallbackGroundData();
    r.error = std::move(why);
    return r;
  };
  if (!parsed) return fail("not valid JSON");
  if (!parsed->is_object()) return fail("top level is not an object");
  const json& j = *parsed;

  GroundData& g = r.data;
  g.name = jsonString(j, "name", g.name);
  g.music = jsonString(j, "music", g.music);
  int seed = 1;
  readInt(j, "seed", seed);
  // A negative seed wraps round by the rules of unsigned conversion, so -1 becomes 4294967295 with
  // a 32-bit unsigned; the result is the same on each run.
  g.seed = static_cast<unsigned>(seed);
  // In file order; the first section that refuses names the fault.
  for (SectionReader read : {readRoad, readWallsAndGrid, readCheckpoints, readRanking, readAwardBoxGroups, readTrain,
                             readTerrain, readSceneryAndWater, readTunnelsAndCliffs, readWeather, readOffRoadAndPace})
    if (std::string err = read(j, g); !err.empty()) return fail(err);
  readLook(sub(j, "look"), g.look);
  return r;
}

GroundDataResult loadGroundData(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Answered here rather than by parsing empty text, so the error says that the file could not be
  // opened.
  if (!in) {
    GroundDataResult r;
    r.data = fallbackGroundData();
    r.error = "cannot open " + path;
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  GroundDataResult r = parseGroundData(text.str());
  // The parser knows only the text, so the path is put in front here, as in "path: road needs at
  // least 4 nodes".
  if (!r.ok()) r.error = path + ": " + r.error;
  return r;
}

}  // namespace bl
