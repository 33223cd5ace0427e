// Render cost at 1280x720 of a heavy scene (100,000 triangles in 200 objects,
// four fifths moving and casting shadows, the rest static scenery; 500
// particles; sun, fog, sky) and of the frame budget (40,000 triangles, 150
// objects, 200 particles). Run under Xvfb; LP_NUM_THREADS picks llvmpipe's
// thread count:
//   LP_NUM_THREADS=2 build/bench/bench_render_scene
//   build/bench/bench_render_scene            (all cores)
// BL_BENCH_SHOT=FILE.png writes one frame to look at.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_window.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sky_dome.h"

namespace {

using namespace bl;

// A car-sized blob of about `triangles` triangles: a body and a low-poly sphere.
std::shared_ptr<Mesh> propMesh(int triangles, glm::vec4 color) {
  MeshBuilder b;
  b.addBox({0, 0.6f, 0}, {1.8f, 0.8f, 4.0f}, color);
  int rings = 2, segments = 3;
  while (2 * segments * (rings - 1) < triangles - 12) {
    if (segments < 2 * rings)
      ++segments;
    else
      ++rings;
  }
  b.addSphere({0, 1.3f, 0}, 0.8f, color * 0.8f, rings, segments);
  return b.build();
}

void buildScene(Engine& engine, int triangles, int objects, int particles) {
  RenderSettings::reset();
  RenderSettings::skybox = SkyDome::makeMaterial({0.2f, 0.4f, 0.85f, 1}, {0.75f, 0.85f, 0.95f, 1},
                                                 {0.5f, 0.5f, 0.5f, 1});
  RenderSettings::fogColor = {0.75f, 0.85f, 0.95f};
  GameObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.addComponent<Light>();

  MeshBuilder ground;
  ground.addBox({0, -0.5f, 100}, {400, 1, 400}, {0.35f, 0.55f, 0.3f, 1});
  GameObject& g = engine.createObject("Ground");
  g.addComponent<MeshRenderer>(ground.build(), makeMaterial(glm::vec4(1)), true);

  const glm::vec4 colors[] = {
      {0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.4f, 0.9f, 1}, {0.9f, 0.8f, 0.1f, 1}, {0.2f, 0.7f, 0.3f, 1}};
  int props = objects - 1;  // the ground is one
  int perProp = triangles / props;
  for (int i = 0; i < props; ++i) {
    bool isStatic = i >= props * 4 / 5;
    auto mesh = propMesh(perProp, colors[i % 4]);
    GameObject& o = engine.createObject(isStatic ? "Rock" : "Car");
    float row = static_cast<float>(i / 20), col = static_cast<float>(i % 20);
    o.transform().setPosition({(col - 9.5f) * 6.0f, 0, 10 + row * 12});
    o.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    auto& r = o.addComponent<MeshRenderer>(mesh, makeMaterial(glm::vec4(1)), isStatic);
    r.castShadow = !isStatic;
  }
  for (int i = 0; i < particles / 100; ++i) {
    GameObject& fx = engine.createObject("Smoke");
    fx.transform().setPosition({(static_cast<float>(i) - 2) * 10, 1, 20});
    fx.transform().setEulerAngles({-80, 0, 0});
    auto& ps = fx.addComponent<ParticleSystem>();
    ps.maxParticles = 100;
    ps.lifetime = 2;
    ps.rateOverTime = 50;
    ps.startColor = {0.8f, 0.8f, 0.8f, 0.8f};
    ps.endColor = {0.5f, 0.5f, 0.5f, 0};
    ps.startSize = 0.5f;
    ps.endSize = 2;
    ps.emit(100);
  }
  GameObject& cam = engine.createObject("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 12, -20});
  cam.transform().setEulerAngles({18, 0, 0});
  cam.addComponent<Camera>().farClip = 600;
}

// One window for every case: SDL does not always bring the X11 driver back
// after its video subsystem was shut down, so a second window could fail.
struct BenchWindow {
  std::unique_ptr<GlWindow> window;
  Renderer renderer;
  std::string error;
  bool ok = false;
  BenchWindow() {
    WindowConfig cfg;
    cfg.vsync = false;
    cfg.resizable = false;
    window = GlWindow::open(cfg, error);
    if (!window) {
      error = "no window: " + error;
      return;
    }
    ok = renderer.init(error);
  }
};

void BM_RenderRaceScene(benchmark::State& state) {
  static BenchWindow bench;
  if (!bench.ok) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  GlWindow* window = bench.window.get();
  Renderer& renderer = bench.renderer;
  renderer.invalidate();  // the previous case's batches and meshes
  Engine engine;
  buildScene(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
             static_cast<int>(state.range(2)));
  engine.frame(1.0f / 60);
  int w = 0, h = 0;
  window->drawableSize(w, h);
  renderer.render(w, h);  // uploads and batches once, outside the timing
  glFinish();
  for (auto _ : state) {
    engine.frame(1.0f / 60);
    renderer.render(w, h);
    window->swap();
  }
  glFinish();
  const RenderStats& s = renderer.stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["particles"] = s.particlesDrawn;
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " LP_NUM_THREADS=" +
                 (threads ? threads : "all(" + std::to_string(std::thread::hardware_concurrency()) + ")"));
  if (const char* shot = std::getenv("BL_BENCH_SHOT"))
    Renderer::writePng(shot, w, h, Renderer::readPixels(w, h));
}
BENCHMARK(BM_RenderRaceScene)
    ->ArgNames({"triangles", "objects", "particles"})
    ->Args({100000, 200, 500})
    ->Args({40000, 150, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
