/*
 * Draws the sky alone with the camera pitched 80 degrees down and checks three points across the
 * middle row against the bottom colour read from the sky's material.
 */
#include <gtest/gtest.h>

#include "platform/render/sky_dome.h"
#include "render_fixture.h"

namespace bl {
namespace {

class SkyClear : public test::RenderTest {};

TEST_F(SkyClear, BelowTheDomeTheSkyIsItsBottomColour) {
  auto sky = addSky();
  addCamera({0, 0, 0}, {80, 0, 0});  // looking almost straight down into nothing
  test::Image img = renderImage();
  glm::vec3 bottom(sky->getColor(SkyDome::kBottomColor));
  for (float fx : {0.1f, 0.5f, 0.9f}) EXPECT_LT(glm::length(img.atFraction(fx, 0.5f) - bottom), 0.02f) << fx;
}

}  // namespace
}  // namespace bl
