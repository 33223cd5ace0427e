// The renderer builds its 3D shaders when a camera first draws: a menu frame
// before that clears the window, and the first scene after it looks as it
// does on a renderer that drew it first.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace bl {
namespace {

class ShaderWarmup : public test::RenderTest {
 protected:
  // A renderer as the window host has it right after start-up.
  void freshRenderer() {
    std::string error;
    renderer() = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer()->init(error)) << error;
  }
};

TEST_F(ShaderWarmup, AMenuFrameClearsWithNoShaderBuilt) {
  freshRenderer();
  RenderSettings::clearColor = {0.2f, 0.4f, 0.6f, 1};
  test::Image img = renderImage();
  for (float fy : {0.1f, 0.5f, 0.9f})
    EXPECT_LT(glm::length(img.atFraction(0.5f, fy) - glm::vec3(0.2f, 0.4f, 0.6f)), 0.01f);
  EXPECT_EQ(stats().drawCalls, 0);
}

TEST_F(ShaderWarmup, TheFirstSceneAfterAMenuFrameLooksAsOnAFreshRenderer) {
  addSky();
  addSun();
  addBox({0, 0, 6}, {2, 2, 2}, {0.9f, 0.2f, 0.1f, 1});
  GameObject& camera = addCamera({0, 0, 0}).gameObject();
  test::Image reference;
  for (bool menuFirst : {false, true}) {
    SCOPED_TRACE(menuFirst);
    freshRenderer();
    if (menuFirst) {
      camera.setActive(false);
      renderImage();
      camera.setActive(true);
    }
    test::Image img = renderImage();
    EXPECT_GT(stats().drawCalls, 0);
    glm::vec3 box = img.atFraction(0.5f, 0.5f);
    EXPECT_GT(box.r, 2 * box.g) << "the box is drawn, lit, in the middle";
    if (reference.rgba.empty())
      reference = img;
    else
      EXPECT_EQ(img.rgba, reference.rgba);
  }
}

}  // namespace
}  // namespace bl
