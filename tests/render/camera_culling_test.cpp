/*
 * Checks camera behaviour through the public API without drawing an image: world points go through
 * the view and projection matrices, boxes are tested against a frustum built from the same
 * matrices, and the camera list and main camera are queried as cameras change. The tests build
 * their cameras through one fixture helper, so they differ only in name, depth and what is altered
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_builder.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

class CameraTest : public test::EngineTest {
 protected:
  Camera& makeCamera(const char* name, float depth) {
    GameObject& o = engine->createObject(name);
    Camera& c = o.addComponent<Camera>();
    c.depth = depth;
    return c;
  }
  // Dividing by w gives normalised device coordinates, with the screen centre at x = y = 0. A
  // point level with the camera plane has w = 0, so callers pass points ahead of it.
  static glm::vec3 toNdc(const Camera& cam, glm::vec3 world) {
    glm::vec4 clip = cam.projectionMatrix(16.0f / 9.0f) * cam.viewMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
  }
};

TEST_F(CameraTest, LooksAlongForwardWithPlusXOnTheRight) {
  Camera& cam = makeCamera("cam", 0);
  cam.transform().setPosition({0, 2, -10});
  glm::vec3 ahead = toNdc(cam, {0, 2, 0});
  EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
  EXPECT_GT(toNdc(cam, {3, 2, 0}).x, 0.0f) << "+X is right on screen";
  EXPECT_GT(toNdc(cam, {0, 5, 0}).y, 0.0f) << "+Y is up on screen";
  // Turned to heading 90 the camera looks along +X.
  cam.transform().setEulerAngles({0, 90, 0});
  cam.transform().setPosition({0, 0, 0});
  glm::vec3 east = toNdc(cam, {10, 0, 0});
  EXPECT_NEAR(east.x, 0.0f, 1e-4f);
  // A centred x alone would also fit a point straight behind the camera; a depth within the clip
  // range rules that out.
  EXPECT_LT(std::fabs(east.z), 1.0f);
}

TEST_F(CameraTest, FrustumKeepsWhatIsAheadAndDropsWhatIsBehindOrBeyond) {
  Camera& cam = makeCamera("cam", 0);
  cam.farClip = 200;
  // The far clip must be set before this line, as the frustum is built from the finished matrix.
  glm::mat4 vp = cam.projectionMatrix(16.0f / 9.0f) * cam.viewMatrix();
  Frustum f(vp);
  auto box = [](glm::vec3 c, float half) {
    Bounds b;
    b.encapsulate(c - glm::vec3(half));
    b.encapsulate(c + glm::vec3(half));
    return b;
  };
  // The large box spans z from -110 to 10, so it reaches 10 units ahead although its centre is
  // behind.
  struct Case {
    const char* what;
    Bounds bounds;
    bool visible;
  } cases[] = {
      {"ahead", box({0, 0, 20}, 1), true},
      {"behind the camera", box({0, 0, -20}, 1), false},
      {"straddling the camera", box({0, 0, 0}, 2), true},
      {"far to the side", box({300, 0, 20}, 1), false},
      {"past the far clip", box({0, 0, 260}, 1), false},
      {"large box poking into view", box({0, 0, -50}, 60), true},
      {"empty", Bounds{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(f.intersects(c.bounds), c.visible) << c.what;
}

TEST_F(CameraTest, ActiveCamerasRenderByDepthThenCreation) {
  Camera& overlay = makeCamera("overlay", 5);
  Camera& firstZero = makeCamera("a", 0);
  Camera& back = makeCamera("back", -1);
  Camera& secondZero = makeCamera("b", 0);
  Camera& off = makeCamera("off", -10);
  off.setEnabled(false);
  Camera& hidden = makeCamera("hidden", -20);
  hidden.gameObject().setActive(false);

  // The two cameras left out have the lowest depths, so either would come first if it were not
  // filtered.
  std::vector<Camera*> expected{&back, &firstZero, &secondZero, &overlay};
  EXPECT_EQ(Camera::activeCameras(), expected);

  off.setEnabled(true);
  EXPECT_EQ(Camera::activeCameras().front(), &off);
  engine->destroy(off.gameObject());
  frames(1);
  EXPECT_EQ(Camera::activeCameras(), expected);
}

TEST_F(CameraTest, MainPrefersTheMainCameraTag) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& a = makeCamera("a", 0);
  Camera& b = makeCamera("b", 1);
  EXPECT_EQ(Camera::main(), &a);
  // The tag outweighs both the lower depth and the earlier creation of the other camera.
  b.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &b);
}

}  // namespace
}  // namespace bl
