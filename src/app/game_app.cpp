#include "app/game_app.h"

#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/frame_host.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/run_report.h"
#include "platform/store/prefs.h"
#include "scenes/scene_registry.h"

namespace bl {

namespace {

double wallNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

long peakRssBytes() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss * 1024L;
}

int resolveScene(const std::string& scene) {
  int idx = -1;
  auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), idx);
  if (ec == std::errc() && p == scene.data() + scene.size())
    return sceneTable().byIndex(idx) ? idx : -1;
  const SceneInfo* s = sceneTable().byName(scene);
  return s ? s->buildIndex : -1;
}

nlohmann::json prefsJson() {
  nlohmann::json out = nlohmann::json::object();
  for (auto& [k, v] : Prefs::all())
    std::visit([&](auto x) { out[k] = x; }, v);
  return out;
}

bool writeReport(const std::string& file, const nlohmann::json& report) {
  std::ofstream out(file);
  out << report.dump(2) << "\n";
  out.close();
  if (!out) {
    logError("cannot write report ", file);
    return false;
  }
  return true;
}

}  // namespace

int runGame(const Options& options) {
  Log::setVerbose(options.verbose);
  Application::setHeadless(options.headless);
  Random::setGlobalSeed(options.seed);
  RunReport::setRecording(!options.reportFile.empty());

  auto dataDir = resolveDataDir(options.dataDir);
  if (dataDir) {
    Log::openFile((std::filesystem::path(*dataDir) / "brisklane.log").string());
    Prefs::open(*dataDir);
  } else {
    logError("no usable data folder (set --data-dir); progress will not be kept");
  }

  registerScenes(SceneOptions{options.autopilot});
  int start = resolveScene(options.scene);
  if (start < 0) {
    std::fprintf(stderr, "unknown scene '%s' (use 0..11 or a scene name)\n%s\n",
                 options.scene.c_str(), usageLine());
    return 2;
  }

  std::unique_ptr<FrameHost> host;
  if (options.headless) {
    host = makeHeadlessHost(options);
  } else {
    std::string error;
    host = makeWindowHost(options, error);
    if (!host) {
      std::fprintf(stderr, "brisklane: %s\n", error.c_str());
      return 1;
    }
  }

  double wallStart = wallNow();
  int exitCode = 0;
  {
    Engine engine;
    installSystems(engine);
    engine.loadSceneNow(start);
    int sceneAtFrameStart = -1;
    while (!Application::quitRequested()) {
      float dt = 0;
      if (!host->beginFrame(dt)) break;
      sceneAtFrameStart = engine.activeSceneIndex();
      engine.frame(dt);
      host->endFrame(engine);
      if (options.seconds && engine.time() >= *options.seconds) break;
      // A frame that began with the scene active was a frame of that scene.
      if (options.untilScene && sceneAtFrameStart == *options.untilScene) break;
    }
    double wall = wallNow() - wallStart;
    auto& root = RunReport::root();
    root["frames"] = engine.frameCount();
    root["physicsSteps"] = engine.physicsStepCount();
    root["gameSeconds"] = engine.time();
    root["wallSeconds"] = wall;
    root["realTimeFactor"] = wall > 0 ? engine.time() / wall : 0.0;
    root["peakRssBytes"] = peakRssBytes();
    root["prefs"] = prefsJson();
    if (!options.reportFile.empty()) {
      nlohmann::json report = RunReport::take();
      if (!writeReport(options.reportFile, report)) exitCode = 1;
    }
    uninstallSystems(engine);
  }
  host.reset();
  Prefs::close();
  Log::closeFile();
  return exitCode;
}

}  // namespace bl
