// The race view stays clear, in real frames: an enemy's marker close to the
// camera stays a small mark, and a wall behind my car never fills the chase
// view. Each picture is written beside the tests for a person to look at.
#include <cstdlib>

#include "car_fixture.h"
#include "cars/car_camera_rig.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "scenes/cars/camera_rigs.h"
#include "support/look_window.h"

namespace bl {
namespace {

using test::CarTest;

class RaceViewLook : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    BL_REQUIRE_WINDOW(look.openAndStart(kWidth, kHeight), look.error);
    ASSERT_TRUE(look.started) << look.error;
    test::daylightStage(*engine);
    MeshBuilder floor;
    floor.addBox({0, -0.05f, 0}, {200, 0.1f, 200}, {0.55f, 0.57f, 0.6f, 1});
    GameObject& ground = engine->createObject("Ground");
    ground.addComponent<MeshRenderer>(floor.build(), makeMaterial(glm::vec4(1)));
    ground.addComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(200, 1, 200));
  }
  void TearDown() override {
    RenderSettings::reset();
    CarTest::TearDown();
  }

  /// Renders a frame, writes it as `name`.png, and returns the pixels (RGBA, bottom row first).
  std::vector<uint8_t> picture(const std::string& name) {
    int w = 0, h = 0;
    look.window->drawableSize(w, h);
    look.renderer.render(w, h);
    std::vector<uint8_t> pixels = Renderer::readPixels(w, h);
    EXPECT_TRUE(Renderer::writePng(std::string(BL_TEST_BINARY_DIR) + "/" + name + ".png", w, h, pixels));
    look.window->swap();
    return pixels;
  }

  /// The rows (top to bottom extent, in pixels) holding pixels of this colour.
  static int rowsOfColour(const std::vector<uint8_t>& px, glm::ivec3 colour, int tolerance) {
    int top = -1, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
        if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
            std::abs(p[2] - colour.b) <= tolerance) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
      }
    return top < 0 ? 0 : bottom - top + 1;
  }
  static float shareOfColour(const std::vector<uint8_t>& px, glm::ivec3 colour, int tolerance) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
      n += std::abs(px[i] - colour.r) <= tolerance && std::abs(px[i + 1] - colour.g) <= tolerance &&
           std::abs(px[i + 2] - colour.b) <= tolerance;
    return static_cast<float>(n) / (kWidth * kHeight);
  }

  static constexpr int kWidth = 640, kHeight = 360;
  test::LookWindow look;
};

// At the start a car alongside puts its marker a metre or two from the
// camera; it must read as a mark over the car, not a wall of red.
TEST_F(RaceViewLook, AnEnemyMarkerBesideTheCameraStaysSmall) {
  GameObject& enemy = buildCarTemplate(1, CarRole::Enemy);
  GameObject* marker = enemy.findChild("Marker");
  ASSERT_NE(marker, nullptr);
  frames(1);
  const glm::vec3 at = marker->transform().position();
  GameObject& cam = engine->createObject("Camera");
  cam.addComponent<Camera>().fieldOfView = 58.0f;
  // 1.8 m off, looking a little up at it, so only the marker and sky are in view.
  const glm::vec3 eye = at + glm::vec3(0, 0, -1.8f);
  cam.transform().setPositionAndRotation(eye, lookRotation(glm::normalize(at + glm::vec3(0, 0.45f, 0) - eye)));
  frames(2);
  const std::vector<uint8_t> px = picture("race_view_marker_close");
  const int rows = rowsOfColour(px, {255, 64, 51}, 14);
  EXPECT_GT(rows, 0) << "the marker is still shown";
  // The marker stands 0.7 m high: seen from 1.8 m it would be a third of the view.
  EXPECT_LT(rows, kHeight / 10) << "the marker is " << rows << " of " << kHeight << " rows high";
}

// A wall a car length behind my car: the chase view comes in front of it
// instead of showing the wall's back across the whole screen.
TEST_F(RaceViewLook, AWallBehindMyCarNeverFillsTheChaseView) {
  CameraRigs rigs = buildCameraRigs(*engine, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  rigs.firstCamera->setActive(false);
  GameObject& mine = releasedCar(0);
  mine.getComponent<VehicleController>()->setEnabled(false);
  MeshBuilder box;
  box.addBox({0, 0, 0}, {30, 8, 1}, {1, 0, 1, 1});
  GameObject& wall = engine->createObject("Wall");
  wall.transform().setPosition({0, 2, -4.0f});
  auto paint = makeMaterial(glm::vec4(1));
  paint->unlit = true;
  wall.addComponent<MeshRenderer>(box.build(), paint);
  wall.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(30, 8, 1));
  frames(30);
  const std::vector<uint8_t> px = picture("race_view_wall_behind");
  const float wallShare = shareOfColour(px, {255, 0, 255}, 20);
  EXPECT_LT(wallShare, 0.05f) << "the wall covers " << wallShare * 100 << " % of the view";
}

}  // namespace
}  // namespace bl
