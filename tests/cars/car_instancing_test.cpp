// A start grid of dressed race cars drawn with same-mesh parts instanced
// (wheels, bodies of one model and dressing, markers) looks exactly as the
// cars drawn one renderer at a time, in far fewer draw calls.
#include <cstdlib>

#include "car_fixture.h"
#include "cars/car_dressing.h"
#include "cars/car_layout.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "support/look_window.h"

namespace bl {
namespace {

using test::CarTest;
class CarInstancing : public CarTest {};

TEST_F(CarInstancing, StartGridLooksTheSameInFewerDraws) {
  test::LookWindow look;
  BL_REQUIRE_WINDOW(look.open(640, 360), look.error);
  auto& window = look.window;
  Renderer& renderer = look.renderer;
  ASSERT_TRUE(renderer.init(look.error)) << look.error;
  test::daylightStage(*engine);
  MeshBuilder floor;
  floor.addBox({0, -0.05f, 0}, {60, 0.1f, 60}, {0.85f, 0.88f, 0.92f, 1});
  engine->createObject("Floor").addComponent<MeshRenderer>(floor.build(), makeMaterial(glm::vec4(1)), true);

  // Two rows of four, as on a grid: three cars share a model and dressing,
  // two more share another, the rest are one of a kind; front wheels steer.
  struct GridCar {
    int model;
    CarDressing dressing;
    CarRole role;
  };
  const GridCar grid[8] = {{0, {1, 1, 1, 0}, CarRole::MyCar},  {0, {1, 1, 1, 0}, CarRole::Enemy},
                           {0, {1, 1, 1, 0}, CarRole::Enemy},  {2, {2, 1, 2, 0}, CarRole::Enemy},
                           {2, {2, 1, 2, 0}, CarRole::Enemy},  {1, {4, 3, 0, 1}, CarRole::Enemy},
                           {3, {6, 2, 4, 1}, CarRole::Enemy},  {4, {5, 4, 0, 1}, CarRole::Enemy}};
  std::vector<GameObject*> cars;
  for (int i = 0; i < 8; ++i) {
    GameObject& car = buildCarTemplate(grid[i].model, grid[i].role);
    car.transform().setPositionAndRotation({(i % 4 - 1.5f) * 3.6f, 0, (i / 4) * -6.5f},
                                           quatFromEuler({0, 4.0f * static_cast<float>(i % 3), 0}));
    dressCarBody(car, grid[i].dressing);
    cars.push_back(&car);
  }
  frames(1);  // the dressing's removals
  for (size_t i = 0; i < cars.size(); ++i)
    for (int w = 0; w < 2; ++w)  // front wheels
      cars[i]->child(carlayout::kVisualBody)->child(carlayout::kFirstWheel + w)->transform().setLocalEulerAngles(
          {static_cast<float>(i) * 20.0f, 12.0f - 4.0f * static_cast<float>(i), 0});

  GameObject& cam = engine->createObject("Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>().fieldOfView = 50.0f;
  const glm::vec3 eye{4.0f, 4.5f, 11.0f};
  cam.transform().setPositionAndRotation(eye, lookRotation(glm::normalize(glm::vec3(0, 0.5f, -3) - eye)));

  int w = 0, h = 0;
  window->drawableSize(w, h);
  auto draw = [&](bool instancing) {
    renderer.setInstancing(instancing);
    renderer.render(w, h);
    auto pixels = Renderer::readPixels(w, h);
    window->swap();
    return std::pair{pixels, renderer.stats()};
  };
  const auto [alone, aloneStats] = draw(false);
  const auto [together, togetherStats] = draw(true);

  int differing = 0;
  for (size_t i = 0; i + 3 < alone.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int{alone[i + c]} - int{together[i + c]}) > 1) {
        ++differing;
        break;
      }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(togetherStats.triangles, aloneStats.triangles);
  EXPECT_EQ(togetherStats.objectsDrawn, aloneStats.objectsDrawn);
  // 8 cars, each 4 wheels + paint + lamps + marker in view and 4 wheels +
  // paint in the shadow: the wheels alone were 64 draws.
  EXPECT_LT(togetherStats.drawCalls, aloneStats.drawCalls - 40)
      << aloneStats.drawCalls << " draws one at a time, " << togetherStats.drawCalls << " instanced";
  RenderSettings::reset();
}

}  // namespace
}  // namespace bl
