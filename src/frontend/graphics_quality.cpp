#include "frontend/graphics_quality.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "shared/store_keys.h"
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

// Best first. High is the game as it has always looked. Drawing below the
// window's size costs a filtered copy of every window pixel (about 2 ms at
// 1280x720 on two rasteriser threads) and, on llvmpipe, much of a frame is
// vertex work and the present, which do not shrink with the pixels: 75 %
// of the size measured no faster than full size on the Winter race. So the
// levels first make the shadows and particles cheaper at full size (sharp
// picture, one shadow lookup a pixel, the map redrawn every other frame) and
// only then lower the render scale.
constexpr std::array<Level, 6> kLevels = {{
    {"high", 1.00f, 1024, 1, 1.00f, true},
    {"high-", 1.00f, 1024, 2, 0.75f, false},
    {"medium", 1.00f, 512, 2, 0.50f, false},
    {"medium-", 0.75f, 512, 2, 0.50f, false},
    {"low", 0.60f, 512, 2, 0.50f, false},
    {"lowest", 0.50f, 512, 2, 0.50f, false},
}};

// The value below which `fraction` of the samples lie (nearest rank).
double percentile(std::vector<float> v, double fraction) {
  auto k = static_cast<size_t>(fraction * static_cast<double>(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// How many times the pixels of level `from` level `to` draws.
double pixelGrowth(int to, int from) {
  double a = kLevels[static_cast<size_t>(to)].renderScale, b = kLevels[static_cast<size_t>(from)].renderScale;
  return (a * a) / (b * b);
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
  picked_ = climbed_ = false;
  seen_ = calm_ = 0;
  leftAfterClimb_ = 0;
  window_.clear();
}

bool AutoQuality::addFrame(double loopMs) {
  if (++seen_ <= kSettleFrames) return false;
  window_.push_back(static_cast<float>(loopMs));
  if (static_cast<int>(window_.size()) < (picked_ ? kWindowFrames : kFirstWindowFrames)) return false;
  double m = percentile(window_, 0.5), tail = percentile(window_, 0.95);
  window_.clear();
  // How far over the goals this window is (above 1: too slow).
  double over = std::max(m / (paced_ ? kPacedMedianGoalMs : kMedianGoalMs), tail / kTailGoalMs);
  int from = level_;
  if (over > 1.0) {
    calm_ = 0;
    if (climbed_) leftAfterClimb_ |= 1u << level_;
    climbed_ = false;
    int down = std::min(level_ + 1, levelCount() - 1);
    if (over > kJumpOver) {
      // Well over: the full-size levels save a little, so go by the pixels.
      // A frame's cost grows at most with the pixels drawn: aim at the level
      // whose share of pixels would bring the slower figure to 90 % of its goal.
      float scale = kLevels[static_cast<size_t>(level_)].renderScale;
      double wantedScale = scale * std::sqrt(0.9 / over);
      int byPixels = levelCount() - 1;
      for (int i = 0; i < levelCount(); ++i)
        if (kLevels[static_cast<size_t>(i)].renderScale <= wantedScale + 1e-3) {
          byPixels = i;
          break;
        }
      down = std::max(down, byPixels);
    }
    level_ = down;
  } else if (level_ > 0 && over * (1.0 + pixelGrowth(level_ - 1, level_)) / 2.0 < 0.85) {
    // Calm: the level above would still be well inside both goals (taking
    // half a frame's cost to grow with the pixels: the vertex work and the
    // present do not). Calm for long enough, step up, unless that level had
    // to be left in this scene.
    if (++calm_ >= kCalmWindowsToStepUp && !(leftAfterClimb_ & (1u << (level_ - 1)))) {
      --level_;
      climbed_ = true;
      calm_ = 0;
    }
  } else {
    calm_ = 0;
  }
  picked_ = true;
  if (level_ == from) return false;
  applyLevel(level_);
  seen_ = kSettleFrames - kSettleAfterChange;  // new buffers and shader variants settle first
  logInfo("graphics: automatic quality ", kLevels[static_cast<size_t>(level_)].label, " (median frame ", m,
          " ms, 95th percentile ", tail, " ms, 3D at ",
          static_cast<int>(std::lround(kLevels[static_cast<size_t>(level_)].renderScale * 100)), " %)");
  return true;
}

}  // namespace bl::graphics_quality
