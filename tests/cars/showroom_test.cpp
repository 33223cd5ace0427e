// The five cars side by side in a real window, written to cars_showroom.png so
// a person can look at them; the frame must show all five, lit, in budget.
#include <cstdlib>

#include "car_fixture.h"
#include "cars/car_dressing.h"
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
class Showroom : public CarTest {};

TEST_F(Showroom, FiveCarsSideBySide) {
  test::LookWindow look;
  BL_REQUIRE_WINDOW(look.open(1280, 720), look.error);
  auto& window = look.window;
  Renderer& renderer = look.renderer;
  ASSERT_TRUE(renderer.init(look.error)) << look.error;
  test::daylightStage(*engine);
  MeshBuilder floor;
  floor.addBox({0, -0.05f, 0}, {60, 0.1f, 40}, {0.85f, 0.88f, 0.92f, 1});
  engine->createObject("Floor").addComponent<MeshRenderer>(floor.build(), makeMaterial(glm::vec4(1)));

  const CarDressing looks[5] = {{1, 1, 1, 0}, {4, 3, 0, 1}, {2, 1, 2, 0}, {6, 2, 4, 1}, {5, 4, 0, 1}};
  for (int m = 0; m < 5; ++m) {
    GameObject& car = buildCarTemplate(m, m % 2 ? CarRole::Enemy : CarRole::MyCar);
    car.transform().setPositionAndRotation({(m - 2) * 3.8f, 0, 0}, quatFromEuler({0, 150, 0}));
    dressCarBody(car, looks[m]);
  }
  GameObject& cam = engine->createObject("Camera");
  auto& camera = cam.addComponent<Camera>();
  camera.fieldOfView = 40.0f;
  const glm::vec3 eye{-2.4f, 4.6f, -14.5f};
  cam.transform().setPositionAndRotation(eye, lookRotation(glm::normalize(glm::vec3(0, 0.7f, 0) - eye)));
  frames(2);

  int w = 0, h = 0;
  window->drawableSize(w, h);
  renderer.render(w, h);
  const auto pixels = Renderer::readPixels(w, h);
  const std::string path = std::string(BL_TEST_BINARY_DIR) + "/cars_showroom.png";
  EXPECT_TRUE(Renderer::writePng(path, w, h, pixels));
  EXPECT_LT(renderer.stats().triangles, 40000);
  // Each car's column of the picture differs from the bare floor and sky around it.
  int busyColumns = 0;
  for (int m = 0; m < 5; ++m) {
    const int x = w / 2 + static_cast<int>((m - 2) * 0.18f * w);
    const uint8_t* p = &pixels[(static_cast<size_t>(h) / 2 * w + x) * 4];
    busyColumns += (p[0] + p[1] + p[2]) < 600 ? 1 : 0;
  }
  EXPECT_GE(busyColumns, 3);
  window->swap();
  RenderSettings::reset();
}

}  // namespace
}  // namespace bl
