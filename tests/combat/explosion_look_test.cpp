// A rocket hit on a car seen from the chase camera's distance, in a real
// window: the burst and the flames on the car stay a fire, warm and in
// proportion to the car, not a white blot over a good part of the screen
// (every one of those pixels is blended many times over on a software
// rasteriser). Written to combat_explosion.png so a person can look at it.
#include <cstdlib>

#include "combat/combat_fx.h"
#include "combat/hit_effects.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "scenes/combat/combat_scene.h"
#include "scenes/combat/combat_templates.h"
#include "support/engine_fixture.h"
#include "support/look_window.h"

namespace bl {
namespace {

class ExplosionLook : public test::EngineTest {};

TEST_F(ExplosionLook, AHitOnACarStaysAWarmFireOfItsSize) {
  test::LookWindow look;
  BL_REQUIRE_WINDOW(look.open(1280, 720), look.error);
  auto& window = look.window;
  Renderer& renderer = look.renderer;
  ASSERT_TRUE(renderer.init(look.error)) << look.error;
  test::daylightStage(*engine);
  MeshBuilder road;
  road.addBox({0, -0.05f, 0}, {40, 0.1f, 80}, {0.36f, 0.36f, 0.38f, 1});
  engine->createObject("Road").addComponent<MeshRenderer>(road.build(), makeMaterial(glm::vec4(1)), true);
  MeshBuilder body;
  body.addBox({0, 0.7f, 0}, {1.8f, 1.0f, 3.8f}, {0.2f, 0.45f, 0.3f, 1});
  GameObject& car = engine->createObject("Car");
  car.addComponent<MeshRenderer>(body.build(), makeMaterial(glm::vec4(1)));
  // The default chase camera: 3.7 m up and 7.2 m behind, looking ahead of the car.
  GameObject& cam = engine->createObject("Camera");
  cam.addComponent<Camera>().fieldOfView = 58.0f;
  const glm::vec3 eye{0, 3.7f, -7.2f};
  cam.transform().setPositionAndRotation(eye, lookRotation(glm::normalize(glm::vec3(0, 1.0f, 7.5f) - eye)));
  buildEffectPools(*engine);
  frames(1);

  int w = 0, h = 0;
  window->drawableSize(w, h);
  auto picture = [&] {
    renderer.render(w, h);
    auto pixels = Renderer::readPixels(w, h);
    window->swap();
    return pixels;
  };
  const auto before = picture();
  // What a rocket's hit leaves: the burst and the flames and sparks on the car.
  Ref<GameObject> flames, sparks;
  spawnHitEffects(hitMuzzleTemplate(), hitParticleTemplate(), car, flames, sparks);
  frames(12);  // 0.2 s: the burst at its fullest
  const auto during = picture();
  EXPECT_TRUE(Renderer::writePng(std::string(BL_TEST_BINARY_DIR) + "/combat_explosion.png", w, h, during));
  EXPECT_GT(renderer.stats().particlesDrawn, 20);

  int changed = 0, white = 0;
  glm::dvec3 sum(0.0);
  for (size_t i = 0; i + 3 < during.size(); i += 4) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int{during[i + c]} - int{before[i + c]}));
    if (d <= 12) continue;
    ++changed;
    white += (during[i] > 245 && during[i + 1] > 245 && during[i + 2] > 245) ? 1 : 0;
    sum += glm::dvec3(during[i], during[i + 1], during[i + 2]);
  }
  const double screen = static_cast<double>(w) * h;
  ASSERT_GT(changed, 0) << "the hit shows";
  // Of the order of the car's own size on screen (its box covers some 3 %);
  // the puffs before they were made smaller changed 5 %.
  EXPECT_LT(changed / screen, 0.045) << changed << " pixels changed";
  EXPECT_LT(white / static_cast<double>(changed), 0.25) << white << " of " << changed << " burnt out white";
  const glm::dvec3 mean = sum / static_cast<double>(changed);
  EXPECT_GT(mean.r, mean.b + 40.0) << "a fire is warm: " << mean.r << " " << mean.g << " " << mean.b;
  removeHitEffects(flames, sparks);
  RenderSettings::reset();
}

}  // namespace
}  // namespace bl
