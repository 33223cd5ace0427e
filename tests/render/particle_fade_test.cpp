// Particles close to the camera fade out instead of covering the view in
// blended layers, those behind it are not drawn at all, and a stretched
// system draws streaks along each particle's flight.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "render_fixture.h"

namespace bl {
namespace {

class ParticleFade : public test::RenderTest {};

TEST_F(ParticleFade, NearParticlesFadeAndHiddenOnesAreNotDrawn) {
  struct Case {
    const char* what;
    float depth;     // metres in front of the camera (60° view)
    float nearFade;  // the system's own fade distance
    int drawn;
    float minCentre, maxCentre;  // brightness of the middle pixel
  } cases[] = {
      {"far: a tenth of the view high, untouched", 10.0f, 0.0f, 1, 0.97f, 1.0f},
      {"45 % of the view high: partly faded", 1.93f, 0.0f, 1, 0.2f, 0.8f},
      {"taller than the view: gone", 0.8f, 0.0f, 0, 0.0f, 0.01f},
      {"behind the camera", -3.0f, 0.0f, 0, 0.0f, 0.01f},
      {"inside the system's near fade", 2.0f, 6.0f, 1, 0.05f, 0.5f},
      {"beyond the system's near fade", 10.0f, 6.0f, 1, 0.97f, 1.0f},
  };
  Camera& c = addCamera({0, 0, 0});
  c.clearFlags = ClearFlags::SolidColor;
  c.backgroundColor = {0, 0, 0, 1};
  auto& ps = engine->createObject("Puff").addComponent<ParticleSystem>();
  ps.startSpeed = 0;
  ps.startSize = ps.endSize = 1.0f;
  ps.startColor = ps.endColor = {1, 1, 1, 1};
  ps.lifetime = 100.0f;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ps.clear();
    ps.nearFade = k.nearFade;
    ps.transform().setPosition({0, 0, k.depth});
    ps.emit(1);
    test::Image img = renderImage();
    EXPECT_EQ(stats().particlesDrawn, k.drawn);
    float centre = img.atFraction(0.5f, 0.5f).r;
    EXPECT_GE(centre, k.minCentre);
    EXPECT_LE(centre, k.maxCentre);
  }
}

// Lit pixels of the picture along its middle row and its middle column.
std::pair<int, int> litSpans(const test::Image& img) {
  int row = 0, column = 0;
  for (int x = 0; x < img.width; ++x) row += img.at(x, img.height / 2).r > 0.2f;
  for (int y = 0; y < img.height; ++y) column += img.at(img.width / 2, y).r > 0.2f;
  return {row, column};
}

TEST_F(ParticleFade, StretchedParticlesAreStreaksAlongTheirFlight) {
  Camera& c = addCamera({0, 0, 0});
  c.clearFlags = ClearFlags::SolidColor;
  c.backgroundColor = {0, 0, 0, 1};
  auto& ps = engine->createObject("Tracer").addComponent<ParticleSystem>();
  ps.startSpeed = 0.5f;
  ps.spread = 0;
  ps.startSize = ps.endSize = 0.3f;
  ps.startColor = ps.endColor = {1, 1, 1, 1};
  ps.lifetime = 100.0f;
  ps.transform().setPosition({0, 0, 10});
  ps.transform().setEulerAngles({0, 90, 0});  // flying across the view, to the right
  ps.emit(1);
  const auto [roundRow, roundColumn] = litSpans(renderImage());
  EXPECT_NEAR(roundRow, roundColumn, 2) << "unstretched: a round puff";

  ps.stretchLength = 2.0f;
  const auto [row, column] = litSpans(renderImage());
  EXPECT_NEAR(column, roundColumn, 2) << "no wider across its flight";
  EXPECT_GT(row, 4 * roundRow) << "a 0.3 m puff drawn 2 m longer along its flight";

  // Flying straight away from the camera the streak is seen end on: round.
  ps.clear();
  ps.transform().setEulerAngles({0, 0, 0});
  ps.emit(1);
  const auto [endOnRow, endOnColumn] = litSpans(renderImage());
  EXPECT_NEAR(endOnRow, endOnColumn, 2);
}

}  // namespace
}  // namespace bl
