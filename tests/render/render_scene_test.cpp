/*
 * Renders small scenes to an image and checks both the pixels and the renderer's counters. A test
 * places its sky, sun, cameras and objects first, then calls renderImage, and reads stats() after
 * that call because the counters belong to the frame just drawn. Several tests render the same
 * scene again with one setting changed and compare the two pictures, so the first frame is the
 * reference and no stored image is needed. RenderSettings and RenderQuality are static state that
 * outlives a scene, which is why the quality tests put their values back to 1 when they are done.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/sky_geometry.h"
#include "render_fixture.h"
#include "support/test_folder.h"

namespace bl {
namespace {

using test::Image;

// Counts pixels whose colours lie further apart than threshold, as a straight-line distance over
// the channels, so small shifts in several channels add up. yFrom and yTo are fractions of the
// height from the top, the end row excluded: 0.0 to 0.5 on 200 rows compares rows 0 to 99. Image b
// must be at least as large as a, since a's size drives both loops.
int countDiffering(const Image& a, const Image& b, float yFrom, float yTo, float threshold) {
  int n = 0;
  int y0 = static_cast<int>(yFrom * static_cast<float>(a.height));
  int y1 = static_cast<int>(yTo * static_cast<float>(a.height));
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < a.width; ++x)
      if (glm::length(a.at(x, y) - b.at(x, y)) > threshold) ++n;
  return n;
}

class RenderScene : public test::RenderTest {
 protected:
  // Ground, a red cube straight ahead, a sun and a sky.
  void buildTestScene() {
    addSky();
    addSun();
    addBox({0, -0.5f, 60}, {400, 1, 400}, {0.35f, 0.6f, 0.3f, 1}, true);
    // The fixture keeps pointers to the cube and the camera so that a test can move them after the
    // first frame. Both stay null in tests that don't call buildTestScene.
    cube = &addBox({0, 1, 0}, {1, 1, 1}, {0.9f, 0.05f, 0.05f, 1});
    cam = &addCamera({0, 1, -4});
  }
  MeshRenderer* cube = nullptr;
  Camera* cam = nullptr;
};

TEST_F(RenderScene, SkyOnTopGroundBelowRedCubeInTheMiddle) {
  buildTestScene();
  Image img = renderImage();
  glm::vec3 centre = img.atFraction(0.5f, 0.5f);
  EXPECT_GT(centre.r, 0.4f);
  EXPECT_LT(centre.g, 0.2f);
  EXPECT_LT(centre.b, 0.2f);

  // The column at a tenth of the width passes left of the cube, so these samples see only sky and
  // ground. With a level camera the horizon is at half height, which puts 0.45 just above it.
  glm::vec3 top = img.atFraction(0.1f, 0.0f);
  glm::vec3 nearHorizon = img.atFraction(0.1f, 0.45f);
  EXPECT_GT(top.b, top.r + 0.2f) << "deep blue at the top";
  EXPECT_GT(nearHorizon.r, top.r + 0.1f) << "paler towards the horizon: a gradient";

  glm::vec3 bottom = img.atFraction(0.1f, 1.0f);
  EXPECT_GT(bottom.g, bottom.r);
  EXPECT_GT(bottom.g, bottom.b) << "green ground at the bottom";
}

TEST_F(RenderScene, FrameWithoutCameraClearsToTheClearColour) {
  RenderSettings::clearColor = {0.2f, 0.4f, 0.6f, 1};
  Image img = renderImage();
  glm::vec3 c = img.atFraction(0.5f, 0.5f);
  EXPECT_NEAR(c.r, 0.2f, 0.02f);
  EXPECT_NEAR(c.b, 0.6f, 0.02f);
  // No camera drew, so the colour above can only come from the window clear.
  EXPECT_EQ(stats().camerasRendered, 0);
}

TEST_F(RenderScene, SkyTurnsWithRotationAndAFullTurnComesBack) {
  auto sky = addSky();
  sky->setFloat(SkyDome::kCloudCover, 1.0f);
  addCamera({0, 0, 0}, {-10, 0, 0});  // tipped up a little to see the clouds
  sky->setFloat(SkyDome::kRotation, 0);
  Image at0 = renderImage();
  sky->setFloat(SkyDome::kRotation, 25);
  Image at25 = renderImage();
  sky->setFloat(SkyDome::kRotation, 360);
  Image at360 = renderImage();
  // Half the image, because only the upper half is compared. The limits are therefore 2 % of those
  // pixels for a real turn and 0.2 % for a full circle, which leaves room for rounding in the
  // angle.
  int pixels = at0.width * at0.height / 2;
  EXPECT_GT(countDiffering(at0, at25, 0.0f, 0.5f, 0.05f), pixels / 50) << "clouds moved";
  EXPECT_LT(countDiffering(at0, at360, 0.0f, 0.5f, 0.05f), pixels / 500) << "360 degrees is no turn";
}

TEST_F(RenderScene, OnlyTheCloudsInViewAreDrawnAndTheyTurnWithTheSky) {
  auto sky = addSky();
  sky->setFloat(SkyDome::kCloudCover, 1.0f);
  Camera& cam = addCamera({0, 0, 0}, {-10, 0, 0});
  sky->setFloat(SkyDome::kRotation, 0);
  Image ahead = renderImage();
  // Copied now because the renders further down replace the counters.
  int drawn = stats().triangles;
  SkyGeometry all = SkyGeometry::make();
  int everything = all.dome->triangleCount() + all.cloudCount * all.trianglesPerCloud;
  EXPECT_LT(drawn, everything * 2 / 3) << "most of the ring is out of view";
  // The sky turned with the camera shows the same picture: a cloud left out
  // by its unturned place would be missing from one of them.
  int pixels = ahead.width * ahead.height;
  for (float turn : {90.0f, 180.0f, 292.5f}) {
    // Camera and sky must get the same angle before the frame is drawn; turning just one of them
    // would show another part of the cloud ring.
    cam.transform().setEulerAngles({-10, turn, 0});
    sky->setFloat(SkyDome::kRotation, turn);
    Image turned = renderImage();
    EXPECT_LT(countDiffering(ahead, turned, 0.0f, 1.0f, 0.05f), pixels / 1000) << turn << " degrees";
  }
}

TEST_F(RenderScene, CamerasRenderInDepthOrderInsideTheirViewports) {
  Camera& high = addCamera({0, 0, 0}, {}, 2);
  high.clearFlags = ClearFlags::SolidColor;
  high.backgroundColor = {0, 0, 1, 1};
  // The rect counts from the bottom left but atFraction counts from the top left, so the centre of
  // this quarter is read at (0.75, 0.25).
  high.rect = {0.5f, 0.5f, 0.5f, 0.5f};  // top right quarter
  Camera& low = addCamera({0, 0, 0}, {}, 1);
  low.clearFlags = ClearFlags::SolidColor;
  low.backgroundColor = {1, 0, 0, 1};

  Image img = renderImage();
  EXPECT_EQ(stats().cameraOrder, (std::vector<uint64_t>{low.creationIndex(), high.creationIndex()}));
  EXPECT_GT(img.atFraction(0.75f, 0.25f).b, 0.9f) << "the later camera draws over the earlier";
  EXPECT_GT(img.atFraction(0.25f, 0.75f).r, 0.9f);

  high.depth = 0;  // now it renders first and is painted over
  img = renderImage();
  EXPECT_GT(img.atFraction(0.75f, 0.25f).r, 0.9f);

  low.setEnabled(false);
  img = renderImage();
  EXPECT_EQ(stats().camerasRendered, 1);
}

TEST_F(RenderScene, ACameraALaterOneClearsWholeIsNotDrawn) {
  // The race's start camera lies over the chase camera for the first seconds:
  // drawing both doubled the frame's draws and triangles for nothing.
  struct Case {
    const char* what;
    ClearFlags laterClears;
    ViewportRect laterRect;
    // True where some of the earlier picture can remain: the later camera leaves the colour alone,
    // or its rect covers just part of the window.
    bool earlierDrawn;
  } cases[] = {
      {"sky over the whole view", ClearFlags::Sky, {0, 0, 1, 1}, false},
      {"solid colour over the whole view", ClearFlags::SolidColor, {0, 0, 1, 1}, false},
      {"depth only: the earlier picture shows through", ClearFlags::DepthOnly, {0, 0, 1, 1}, true},
      {"nothing cleared", ClearFlags::Nothing, {0, 0, 1, 1}, true},
      {"a quarter of the view", ClearFlags::SolidColor, {0.5f, 0.5f, 0.5f, 0.5f}, true},
  };
  buildTestScene();
  Camera& later = addCamera({0, 1, -4}, {}, 5);
  for (const Case& c : cases) {
    // The scene is shared by the cases, so each one sets both the clear flags and the rect and
    // inherits nothing from the case before.
    later.clearFlags = c.laterClears;
    later.rect = c.laterRect;
    renderImage();
    std::vector<uint64_t> expected;
    if (c.earlierDrawn) expected.push_back(cam->creationIndex());
    expected.push_back(later.creationIndex());
    EXPECT_EQ(stats().cameraOrder, expected) << c.what;
  }
}

TEST_F(RenderScene, ObjectBehindTheCameraIsCulled) {
  buildTestScene();
  addBox({0, 1, -20}, {1, 1, 1}, {1, 1, 0, 1});
  renderImage();
  // The static ground is in neither count: the cube ahead is the one drawn, the box at z -20
  // behind the camera the one culled.
  EXPECT_EQ(stats().objectsDrawn, 1);
  EXPECT_EQ(stats().objectsCulled, 1);
  cam->transform().setEulerAngles({0, 180, 0});
  renderImage();
  EXPECT_EQ(stats().objectsDrawn, 1) << "turned round, the other one is in view";
}

TEST_F(RenderScene, ManyStaticPropsDrawInFewCalls) {
  addSky();
  addSun();
  const glm::vec4 palette[] = {{0.2f, 0.5f, 0.2f, 1},
                               {0.4f, 0.3f, 0.2f, 1},
                               {0.7f, 0.7f, 0.7f, 1},
                               {0.1f, 0.3f, 0.1f, 1},
                               {0.8f, 0.8f, 0.9f, 1}};
  std::vector<std::shared_ptr<Material>> mats;
  for (auto c : palette) mats.push_back(makeMaterial(c));
  MeshBuilder tree;
  tree.addCylinder({0, 0, 0}, {0, 1, 0}, 0.2f, 6, {0.4f, 0.25f, 0.1f, 1});
  tree.addCone({0, 1, 0}, {0, 3, 0}, 1.2f, 7, {0.2f, 0.5f, 0.2f, 1});
  auto treeMesh = tree.build();
  for (int i = 0; i < 2000; ++i) {
    GameObject& o = engine->createObject("Tree");
    // A grid of 50 by 40 trees, 12 apart, around the camera. Tree 1234 is in column 34 and row 24,
    // so it stands at x 34 * 12 - 300 = 108 and z 24 * 12 - 240 = 48. Rows 0 to 19 have a negative
    // z and lie behind the camera, which gives the culling something to drop.
    o.transform().setPosition(
        {static_cast<float>(i % 50) * 12 - 300, 0, static_cast<float>(i / 50) * 12 - 240});
    // The five materials differ in colour alone, which the batcher can bake into the vertices, so
    // they need not split the chunks.
    o.addComponent<MeshRenderer>(treeMesh, mats[static_cast<size_t>(i) % mats.size()], true);
  }
  Camera& c = addCamera({0, 3, 0});
  // The farthest tree is about 384 away, so the far plane removes none and the dropped chunks are
  // those outside the view's sides.
  c.farClip = 2000;
  RenderSettings::shadows = false;
  renderImage();
  EXPECT_LT(stats().drawCalls, 40) << "2000 trees in chunks, not one call each";
  EXPECT_GT(stats().chunksCulled, 0) << "chunks behind the camera are dropped";
  EXPECT_GT(stats().triangles, 1000);
}

TEST_F(RenderScene, CarShadowDarkensTheGroundOnlyWhenItCasts) {
  addSun({45, 90, 0});  // low from the left: the shadow falls to the right
  addBox({0, -0.5f, 0}, {100, 1, 100}, {0.5f, 0.5f, 0.5f, 1}, true);
  MeshRenderer& car = addBox({0, 1.0f, 6}, {2, 1, 4}, {0.2f, 0.2f, 0.9f, 1});
  Camera& c = addCamera({0, 6, -4}, {35, 0, 0});
  c.gameObject().setTag("MainCamera");
  Image lit = renderImage();
  // The only change between the two frames, so any pixel that differs is due to the shadow.
  car.castShadow = true;
  Image shadowed = renderImage();
  int darker = 0, brighter = 0;
  for (int y = 0; y < lit.height; ++y)
    for (int x = 0; x < lit.width; ++x) {
      float d = glm::length(shadowed.at(x, y)) - glm::length(lit.at(x, y));
      // Each comparison adds 0 or 1. The margin of 0.15 ignores faint changes, and a shadow may
      // take light away but not add it, hence no brighter pixel is accepted below.
      darker += d < -0.15f;
      brighter += d > 0.15f;
    }
  EXPECT_GT(darker, lit.width * lit.height / 100);
  EXPECT_EQ(brighter, 0);
}

TEST_F(RenderScene, ParticlesDrawAsBillboards) {
  RenderSettings::clearColor = {0, 0, 0, 1};
  Camera& c = addCamera({0, 0, -5});
  c.clearFlags = ClearFlags::SolidColor;
  c.backgroundColor = {0, 0, 0, 1};
  GameObject& fx = engine->createObject("Sparks");
  auto& ps = fx.addComponent<ParticleSystem>();
  // Without speed the particle stays at the system's origin, straight ahead of the camera, and
  // equal start and end values make its look independent of its age.
  ps.startSpeed = 0;
  ps.startSize = ps.endSize = 1.5f;
  ps.startColor = ps.endColor = {1, 0.8f, 0.2f, 1};
  ps.emit(1);
  Image img = renderImage();
  EXPECT_EQ(stats().particlesDrawn, 1);
  glm::vec3 mid = img.atFraction(0.5f, 0.5f);
  EXPECT_GT(mid.r, 0.8f);
  EXPECT_LT(img.atFraction(0.1f, 0.1f).r, 0.05f);
}

// A lower quality draws the 3D scene into a smaller target and scales it up
// over the whole window; the picture keeps its layout and its colours, the
// shadows and particles follow the quality's share, and no part is left blank.
TEST_F(RenderScene, ReducedRenderScaleFillsTheWindowWithTheSamePicture) {
  buildTestScene();
  Image full = renderImage();
  for (float scale : {0.5f, 0.75f}) {
    SCOPED_TRACE(scale);
    RenderQuality::renderScale = scale;
    Image scaled = renderImage();
    EXPECT_GT(stats().upscaleMs, 0.0);
    EXPECT_EQ(scaled.width, full.width);
    int far = 0;
    // Every third pixel in both directions is a ninth of the image, hence the division by 9 in the
    // limit below; the further 50 allows 2 % of the samples to differ.
    for (int y = 0; y < full.height; y += 3)
      for (int x = 0; x < full.width; x += 3) far += glm::length(scaled.at(x, y) - full.at(x, y)) > 0.25f;
    // Only the cube's edges move by a pixel or so.
    EXPECT_LT(far, full.width * full.height / 9 / 50) << "the scaled picture is not the same scene";
    EXPECT_GT(scaled.atFraction(0.5f, 0.5f).r, 0.4f) << "the cube is still in the middle";
    EXPECT_GT(scaled.atFraction(0.99f, 0.01f).b, 0.3f) << "the top right corner is sky, not blank";
    // At exactly half the size the copy is unfiltered: each texel covers a
    // whole 2x2 block; at 75 % the filtered copy blends neighbours.
    int unevenBlocks = 0;
    for (int y = 0; y + 1 < scaled.height; y += 2)
      for (int x = 0; x + 1 < scaled.width; x += 2) {
        glm::vec3 c = scaled.at(x, y);
        // Exact comparison is intended: an unfiltered copy repeats the same value four times, so
        // even the smallest difference means that blending took place. Blocks start at even
        // coordinates to line up with the small target's texels.
        unevenBlocks += scaled.at(x + 1, y) != c || scaled.at(x, y + 1) != c || scaled.at(x + 1, y + 1) != c;
      }
    if (scale == 0.5f)
      EXPECT_EQ(unevenBlocks, 0);
    else
      EXPECT_GT(unevenBlocks, 0);
  }
  RenderQuality::renderScale = 1.0f;
}

TEST_F(RenderScene, ParticleShareDrawsAnEvenPart) {
  Camera& c = addCamera({0, 0, -5});
  c.clearFlags = ClearFlags::SolidColor;
  auto& ps = engine->createObject("Sparks").addComponent<ParticleSystem>();
  ps.startSpeed = 0;
  ps.emit(40);
  for (auto [share, drawn] : {std::pair{1.0f, 40}, {0.5f, 20}, {0.25f, 10}, {0.0f, 0}}) {
    RenderQuality::particleShare = share;
    renderImage();
    EXPECT_EQ(stats().particlesDrawn, drawn) << share;
  }
  // Back to the full share before the next counts, which expect 40 + 5 + 5 = 50 particles.
  RenderQuality::particleShare = 1.0f;
  // More systems that blend alike cost no more draws; an additive one between
  // them in the far-to-near order needs its own.
  for (float z : {2.0f, 4.0f}) {
    auto& more = engine->createObject("Smoke").addComponent<ParticleSystem>();
    more.transform().setPosition({0, 0, z});
    more.startSpeed = 0;
    more.emit(5);
  }
  renderImage();
  EXPECT_EQ(stats().particlesDrawn, 50);
  EXPECT_EQ(stats().drawCalls, 1);
  auto& glow = engine->createObject("Glow").addComponent<ParticleSystem>();
  // From far to near the systems now lie at z 4, 3, 2 and 0. The additive one at 3 cuts the run of
  // alike systems in two, giving three draws: 4 alone, 3 alone, then 2 and 0 together.
  glow.transform().setPosition({0, 0, 3});
  glow.additive = true;
  glow.startSpeed = 0;
  glow.emit(5);
  renderImage();
  EXPECT_EQ(stats().drawCalls, 3);
}

TEST_F(RenderScene, ScreenshotRoundTripsThroughPng) {
  buildTestScene();
  Image img = renderImage();
  // Its own folder: the suites of several checkouts may run on one machine at once.
  auto path = test::freshTestFolder("bl-render") / "roundtrip.png";
  ASSERT_TRUE(Renderer::writePng(path.string(), img.width, img.height, img.rgba));
  int w = 0, h = 0, n = 0;
  // Asking for four channels makes the decoded bytes match the layout of img.rgba whatever the
  // file holds, so the two can be compared byte by byte.
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, img.width);
  EXPECT_EQ(h, img.height);
  EXPECT_TRUE(std::equal(img.rgba.begin(), img.rgba.end(), data)) << "top row first, pixels as read";
  stbi_image_free(data);
  std::filesystem::remove_all(path.parent_path());
  // A folder that doesn't exist must be reported through the return value, not pass as a written
  // file.
  EXPECT_FALSE(Renderer::writePng("/nonexistent-dir/x.png", img.width, img.height, img.rgba));
}

}  // namespace
}  // namespace bl
