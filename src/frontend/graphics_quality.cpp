#include "frontend/graphics_quality.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/store_keys.h"
#include "platform/core/log.h"
#include "platform/render/render_quality.h"
#include "platform/store/prefs.h"

namespace bl::graphics_quality {

namespace {

struct Level {
  const char* label;
  float renderScale;
  int shadowMapSize;
  int shadowInterval;
  float particleShare;
  bool smoothShadows;
};

// Best first. The window's pixels are most of a frame's cost on a software
// rasteriser, so the render scale does most of the stepping; shadows and
// particles follow. High is the game as it has always looked.
constexpr std::array<Level, 6> kLevels = {{
    {"high", 1.00f, 1024, 1, 1.00f, true},
    {"high-", 0.90f, 1024, 1, 1.00f, true},
    {"medium", 0.80f, 1024, 1, 0.75f, true},
    {"medium-", 0.70f, 512, 1, 0.75f, true},
    {"low", 0.60f, 512, 2, 0.50f, false},
    {"lowest", 0.50f, 512, 2, 0.50f, false},
}};

constexpr double kTargetMs = 1000.0 / 60.0;

double median(std::vector<float> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

std::optional<GraphicsQuality> parse(const std::string& n) {
  for (GraphicsQuality q :
       {GraphicsQuality::automatic, GraphicsQuality::low, GraphicsQuality::medium, GraphicsQuality::high})
    if (n == name(q)) return q;
  return std::nullopt;
}

const char* name(GraphicsQuality q) {
  switch (q) {
    case GraphicsQuality::low: return "low";
    case GraphicsQuality::medium: return "medium";
    case GraphicsQuality::high: return "high";
    case GraphicsQuality::automatic: break;
  }
  return "automatic";
}

GraphicsQuality stored() {
  int v = Prefs::getInt(keys::GraphicsQuality);
  return v >= 0 && v <= 3 ? static_cast<GraphicsQuality>(v) : GraphicsQuality::automatic;
}

namespace {
std::optional<GraphicsQuality> chosenThisRun;
}

GraphicsQuality current() { return chosenThisRun ? *chosenThisRun : stored(); }
void setCurrent(GraphicsQuality q) { chosenThisRun = q; }

void choose(GraphicsQuality q) {
  Prefs::setInt(keys::GraphicsQuality, static_cast<int>(q));
  chosenThisRun = q;
}

int levelCount() { return static_cast<int>(kLevels.size()); }

int levelOf(GraphicsQuality q) {
  switch (q) {
    case GraphicsQuality::low: return 4;
    case GraphicsQuality::medium: return 2;
    case GraphicsQuality::high:
    case GraphicsQuality::automatic: break;
  }
  return 0;
}

void applyLevel(int level) {
  const Level& l = kLevels[static_cast<size_t>(std::clamp(level, 0, levelCount() - 1))];
  RenderQuality::renderScale = l.renderScale;
  RenderQuality::shadowMapSize = l.shadowMapSize;
  RenderQuality::shadowInterval = l.shadowInterval;
  RenderQuality::particleShare = l.particleShare;
  RenderQuality::smoothShadows = l.smoothShadows;
}

void AutoQuality::beginScene() {
  picked_ = false;
  seen_ = 0;
  window_.clear();
}

bool AutoQuality::addFrame(double loopMs) {
  if (++seen_ <= kSettleFrames) return false;
  window_.push_back(static_cast<float>(loopMs));
  if (static_cast<int>(window_.size()) < (picked_ ? kWindowFrames : kFirstWindowFrames)) return false;
  double m = median(window_);
  window_.clear();
  int from = level_;
  if (!picked_) {
    // The first seconds. Holding 60 (a display's vsync pins the loop at
    // 1/60 s) keeps the level, and a fast start may go one level up. Slower,
    // a frame's cost grows about with the pixels drawn, so aim at the level
    // whose share of pixels brings the median to 90 % of the budget.
    picked_ = true;
    if (m <= kTargetMs * 1.05) {
      if (m < kTargetMs * 0.75) level_ = std::max(0, level_ - 1);
    } else {
      float scale = kLevels[static_cast<size_t>(level_)].renderScale;
      double wantedScale = scale * std::sqrt(0.9 * kTargetMs / m);
      int best = levelCount() - 1;
      for (int i = 0; i < levelCount(); ++i)
        if (kLevels[static_cast<size_t>(i)].renderScale <= wantedScale + 1e-3) {
          best = i;
          break;
        }
      level_ = std::max(best, level_);
    }
  } else if (m > kTargetMs * 1.05 && level_ + 1 < levelCount()) {
    ++level_;  // the race stays below 60: one step down
  }
  if (level_ == from) return false;
  applyLevel(level_);
  logInfo("graphics: automatic quality ", kLevels[static_cast<size_t>(level_)].label, " (median frame ", m,
          " ms, 3D at ", static_cast<int>(std::lround(kLevels[static_cast<size_t>(level_)].renderScale * 100)),
          " %)");
  return true;
}

}  // namespace bl::graphics_quality
