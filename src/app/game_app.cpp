#include "app/game_app.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ads_settings.h"
#include "app/app_lifecycle.h"
#include "app/frame_host.h"
#include "app/monkey_host.h"
#include "app/run_checks.h"
#include "app/script_runner.h"
#include "app/stop_signals.h"
#include "app/wall_clock.h"
#include "platform/core/checked_write.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/run_report.h"
#include "platform/core/startup_timeline.h"
#include "platform/store/prefs.h"
#include "platform/ui/safe_area.h"
#include "scenes/scene_registry.h"
#include "shared/difficulty.h"

namespace bl {

namespace {

long peakRssBytes() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // Linux gives ru_maxrss in kilobytes, hence the factor of 1024.
  return ru.ru_maxrss * 1024L;
}

nlohmann::json prefsJson() {
  nlohmann::json out = nlohmann::json::object();
  // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
  for (const auto& entry : Prefs::all()) {
    const std::string& key = entry.first;
    std::visit([&](auto x) { out[key] = x; }, entry.second);
  }
  return out;
}

bool writeReport(const std::string& file, const nlohmann::json& report) {
  std::string error;
  if (!writeFileChecked(file, RunReport::text(report), error)) {
    logError("cannot write report ", file, ": ", error);
    return false;
  }
  return true;
}

// Each start-up step with its end (ms after main) and its own length; `mainAt`
// is the steady clock at main, for a launcher that read the clock before exec.
nlohmann::json startupSection() {
  const auto& marks = startup_timeline::marks();
  nlohmann::json out = nlohmann::json::object();
  nlohmann::json phases = nlohmann::json::array();
  const double main = marks.empty() ? 0.0 : marks.front().seconds;
  double previous = main;
  for (const auto& m : marks) {
    // Marks at 10.0, 10.2 and 10.5 s give atMs 0, 200, 500 and tookMs 0, 200, 300.
    phases.push_back({{"phase", m.phase}, {"atMs", (m.seconds - main) * 1000.0}, {"tookMs", (m.seconds - previous) * 1000.0}});
    previous = m.seconds;
  }
  out["mainAt"] = main;
  out["phases"] = std::move(phases);
  out["framesAfterMs"] = startup_timeline::framesAfterMs();
  return out;
}

}  // namespace

namespace {

// The run's process-wide settings, before anything is created.
void applyRunSettings(const Options& options) {
  Log::setVerbose(options.verbose);
  Application::setHeadless(options.headless);
  Random::setGlobalSeed(options.seed);
  const auto& in = options.safeArea;
  safe_area::set({.left = float(in[0]), .top = float(in[1]), .right = float(in[2]), .bottom = float(in[3])});
  if (options.adsSwitchUrl) ads_settings::setSwitchUrl(*options.adsSwitchUrl);
  if (options.houseAdsUrl) ads_settings::setHouseAdsUrl(*options.houseAdsUrl);
  if (auto d = difficulty::parse(options.difficulty)) difficulty::setCurrent(*d);
}

// Interactive when a player is at the controls: nothing drives, stops or
// scripts the run.
SceneOptions sceneOptionsFor(const Options& options) {
  SceneOptions sceneOptions;
  sceneOptions.autopilot = options.autopilot;
  sceneOptions.extraEnemyCars = options.cars - kRaceCars;
  sceneOptions.interactive = !options.headless && !options.autopilot && !options.seconds &&
                             !options.screenshotAt && !options.untilScene && !options.monkeySeconds &&
                             options.scriptFile.empty();
  return sceneOptions;
}

// The log file and the store in the data folder; without one the game plays
// on and keeps nothing.
void openDataFolder(const Options& options) {
  auto dataDir = resolveDataDir(options.dataDir);
  if (dataDir) {
    Log::openFile((std::filesystem::path(*dataDir) / "brisklane.log").string());
    Prefs::open(*dataDir);
    startup_timeline::mark("store open");
  } else {
    logError("no usable data folder (set --data-dir); progress will not be kept");
  }
}

// The frame host the options ask for; null with `error` set when no window opens.
std::unique_ptr<FrameHost> makeHost(const Options& options, std::string& error) {
  if (options.monkeySeconds) return makeMonkeyHost(options);
  if (options.headless) return makeHeadlessHost(options);
  return makeWindowHost(options, error);
}

// Frames until the run ends: a quit, a stop signal, the host, --seconds or
// --until-scene.
void playFrames(Engine& engine, FrameHost& host, std::optional<ScriptRunner>& script, const Options& options,
                double runStart) {
  int sceneAtFrameStart = -1;
  while (!Application::quitRequested() && !stop_signals::requested()) {
    float dt = 0;
    if (!host.beginFrame(dt)) break;
    // A life-cycle event from another thread waits for this frame to end.
    std::lock_guard frameInProgress(app_lifecycle::frameGate());
    if (script) script->beforeFrame(engine, host);
    sceneAtFrameStart = engine.activeSceneIndex();
    engine.frame(dt);
    // Writes the file refused (locked, full, read-only) land once it takes them.
    Prefs::retrySaving();
    if (!startup_timeline::finished()) startup_timeline::mark("first frame updated");
    host.endFrame(engine);
    // Start-up as the player sees it: until the first frame of the start scene
    // is on screen and its buttons take presses.
    if (engine.frameCount() == 1) {
      RunReport::root()["firstFrameWallSeconds"] = wallNow() - runStart;
      startup_timeline::done();
    } else {
      startup_timeline::frameEnded();
    }
    if (options.seconds && engine.time() >= *options.seconds) break;
    // A frame that began with the scene active was a frame of that scene.
    if (options.untilScene && sceneAtFrameStart == *options.untilScene) break;
  }
}

// The run's totals, in the report's root.
void recordRunTotals(Engine& engine, double wall) {
  auto& root = RunReport::root();
  root["frames"] = engine.frameCount();
  root["physicsSteps"] = engine.physicsStepCount();
  root["gameSeconds"] = engine.time();
  root["wallSeconds"] = wall;
  root["realTimeFactor"] = wall > 0 ? engine.time() / wall : 0.0;
  root["peakRssBytes"] = peakRssBytes();
  root["prefs"] = prefsJson();
}

}  // namespace

int runGame(const Options& options) {
  const double runStart = wallNow();
  startup_timeline::reset();
  startup_timeline::mark("main");
  applyRunSettings(options);
  registerScenes(sceneOptionsFor(options));
  CheckedRun checked;
  if (std::string bad = checkRun(options, checked); !bad.empty()) {
    printBadRun(bad);
    return 2;
  }
  const int start = checked.startScene;
  std::optional<ScriptRunner> script = std::move(checked.script);
  RunReport::setRecording(!options.reportFile.empty());
  RunReport::addSection("startup", startupSection);
  stop_signals::install();
  openDataFolder(options);

  std::string hostError;
  std::unique_ptr<FrameHost> host = makeHost(options, hostError);
  if (!host) {
    std::fprintf(stderr, "brisklane: %s\n", escapeControls(hostError).c_str());
    return 1;
  }

  double wallStart = wallNow();
  int exitCode = 0;
  {
    Engine engine;
    installSystems(engine);
    engine.loadSceneNow(start);
    startup_timeline::mark("start scene built");
    playFrames(engine, *host, script, options, runStart);
    if (stop_signals::requested())
      logInfo("stopped by signal ", stop_signals::which(), "; saving the report and the store");
    recordRunTotals(engine, wallNow() - wallStart);
    if (!options.reportFile.empty()) {
      nlohmann::json report = RunReport::take();
      if (!writeReport(options.reportFile, report)) exitCode = 1;
    }
    uninstallSystems(engine);
    if (script && script->failed()) exitCode = 1;
  }
  if (host->failed()) exitCode = 1;
  host.reset();
  Prefs::close();
  Log::closeFile();
  return exitCode;
}

}  // namespace bl
