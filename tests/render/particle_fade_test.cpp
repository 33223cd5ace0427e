// Particles close to the camera fade out instead of covering the view in
// blended layers, and those behind it are not drawn at all.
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
      {"half the view high: partly faded", 1.45f, 0.0f, 1, 0.2f, 0.8f},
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

}  // namespace
}  // namespace bl
