// Renders each ground from a few places a player sees it, writes the pictures
// for review, and checks the frame budget and the colours there. Needs a
// display (Xvfb); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_window.h"
#include "platform/render/renderer.h"
#include "support/look_window.h"
#include "scenes/ground/ground_builder.h"
#include "scenes/ground_table.h"
#include "support/engine_fixture.h"
#include "ground/ground_test_data.h"

namespace bl {
namespace {

std::string stem(const char* file) {
  std::string f(file);
  return f.substr(0, f.find('.'));
}

struct View {
  const char* name;
  float distance;  // along the road, metres
  float back, height, lateral;
};

class GroundLookTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    Log::setQuiet(true);
    WindowConfig cfg;
    cfg.hidden = true;
    cfg.vsync = false;
    std::string error;
    BL_REQUIRE_WINDOW((window = test::openGlWindowPatiently(cfg, error)) != nullptr, error);
    renderer = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer->init(error)) << error;
    layout = buildGround(*engine, groundFile());
  }
  virtual std::string groundFile() const { return kWinter; }
  /// Renders each view, writes it as <prefix>_<view>.png and checks the frame budget
  /// and that the lower middle of the picture is grey road.
  void checkViews(const std::vector<View>& list, const std::string& prefix, float greyTolerance = 0.12f);
  void TearDown() override {
    renderer.reset();
    window.reset();
    test::EngineTest::TearDown();
  }
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<Renderer> renderer;
  GroundLayout layout;
};

TEST_F(GroundLookTest, ChaseViewsStayInTheFrameBudgetAndLookWintry) {
  const View views[] = {
      {"start", layout.trackLength - 14.0f, 9.0f, 3.2f, -3.6f},
      {"sweeper", 200.0f, 9.0f, 3.2f, 0.0f},
      {"hairpin", 0.0f, 0.0f, 0.0f, 0.0f},  // filled below: the tightest corner
      {"chicane", 0.0f, 0.0f, 0.0f, 0.0f},
      {"bridge", layout.trackLength - 80.0f, 9.0f, 3.2f, 2.0f},
  };
  std::vector<View> list(std::begin(views), std::end(views));
  // Place the hairpin and chicane views by the road itself.
  const BezierPath& road = layout.roadCentre;
  list[2] = {"hairpin", road.closestDistanceAlongPath({300, 12, 215}), 9.0f, 3.2f, 0.0f};
  list[3] = {"chicane", road.closestDistanceAlongPath({235, 9, 161}), 9.0f, 3.2f, 0.0f};

  checkViews(list, "winter");
}

void GroundLookTest::checkViews(const std::vector<View>& list, const std::string& prefix, float greyTolerance) {
  const BezierPath& road = layout.roadCentre;
  GameObject& camObj = engine->createObject("Camera");
  camObj.setTag("MainCamera");
  auto& cam = camObj.addComponent<Camera>();
  cam.fieldOfView = 60.0f;
  std::filesystem::path dir = std::filesystem::path(BL_TEST_BINARY_DIR) / "ground_shots";
  std::filesystem::create_directories(dir);
  for (const View& v : list) {
    glm::vec3 at = road.pointAtDistance(v.distance);
    glm::vec3 fwd = road.directionAtDistance(v.distance);
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::vec3(fwd.x, 0, fwd.z)));
    glm::vec3 eye = at - fwd * v.back + glm::vec3(0, v.height, 0) + right * v.lateral;
    glm::vec3 look = road.pointAtDistance(v.distance + 12.0f) + right * v.lateral + glm::vec3(0, 1.0f, 0);
    camObj.transform().setPositionAndRotation(eye, lookRotation(look - eye));
    for (int i = 0; i < 3; ++i) engine->frame(1.0f / 60.0f);  // snow falls, batches build
    renderer->render(1280, 720);
    std::vector<uint8_t> px = Renderer::readPixels(1280, 720);
    window->swap();
    Renderer::writePng((dir / (prefix + "_" + v.name + ".png")).string(), 1280, 720, px);
    const RenderStats& s = renderer->stats();
    RecordProperty(std::string(v.name) + "_triangles", s.triangles);
    RecordProperty(std::string(v.name) + "_draws", s.drawCalls);
    EXPECT_LE(s.drawCalls, 150) << v.name;
    EXPECT_LE(s.triangles, 40000) << v.name;
    // The lower middle of the picture is road: grey asphalt, not white or black.
    auto pixel = [&](float fx, float fy) {
      size_t i = (size_t(fy * 719) * 1280 + size_t(fx * 1279)) * 4;
      return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
    };
    glm::vec3 asphalt = pixel(0.42f, 0.93f);  // beside the centre dashes
    EXPECT_LT(glm::length(asphalt - glm::vec3(asphalt.r)), greyTolerance) << v.name << ": road not grey";
    EXPECT_GT(asphalt.r, 0.12f) << v.name;
    EXPECT_LT(asphalt.r, 0.7f) << v.name;
  }
}

// Every ground in a chase view at the start and a third and two thirds round.

class EveryGroundLook : public GroundLookTest, public ::testing::WithParamInterface<GroundEntry> {
 protected:
  std::string groundFile() const override { return std::string(BL_SOURCE_DIR) + "/data/" + GetParam().file; }
};

TEST_P(EveryGroundLook, ChaseViewsStayInTheFrameBudgetOnGreyRoad) {
  const float lap = layout.trackLength;
  checkViews({{"start", lap - 14.0f, 9.0f, 3.2f, -3.6f},
              {"third", lap / 3.0f, 9.0f, 3.2f, 0.0f},
              {"two_thirds", 2.0f * lap / 3.0f, 9.0f, 3.2f, 0.0f}},
             stem(GetParam().file), /*greyTolerance=*/0.2f);  // warm light on Summer's road
}

INSTANTIATE_TEST_SUITE_P(Grounds, EveryGroundLook, ::testing::ValuesIn(kGrounds),
                         [](const auto& p) { return stem(p.param.file); });

}  // namespace
}  // namespace bl
