#pragma once
/// ParticleSystem: camera-facing billboards with colour and size over life.
///
/// Simulation runs in the frame step (a behaviour), so it behaves the same in
/// headless runs; only drawing needs GL. A system emits continuously at
/// `rateOverTime` while playing, and emit(n) adds a burst at any time.
/// stop() ends emission; isPlaying() stays true until the last live particle
/// dies, then goes false. playOnAwake systems start when first created.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/random.h"

namespace bl {

/// Where particles live once emitted.
enum class SimulationSpace {
  World,  ///< emitted particles stay where they were born (smoke, sparks)
  Local,  ///< particles move with the object (a flame on a car)
};

/// One live particle (world or local space, see SimulationSpace).
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};  ///< m/s
  float age = 0.0f;          ///< seconds since birth
  float lifetime = 1.0f;     ///< seconds
};

class ParticleSystem : public Behaviour {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  float lifetime = 1.0f;        ///< seconds each particle lives
  float lifetimeJitter = 0.0f;  ///< 0..1, lifetime varies by up to this fraction
  float startSpeed = 2.0f;      ///< m/s along the emission direction
  float spread = 25.0f;         ///< cone half-angle around the object's forward, degrees
  float rateOverTime = 0.0f;    ///< particles a second while playing
  glm::vec3 gravity{0.0f};      ///< m/s^2, world space
  float drag = 0.0f;            ///< 1/s, velocity damping
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float startSize = 0.5f;   ///< metres, billboard side at birth
  float endSize = 0.5f;     ///< metres, at death
  float emitRadius = 0.0f;  ///< particles are born in a sphere of this radius
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 200;  ///< emission beyond this is dropped
  bool playOnAwake = true;
  bool additive = false;  ///< additive blending (fire, sparks) instead of alpha
  /// Metres: particles nearer the camera than this fade out towards its near
  /// plane (weather passing the lens); 0 leaves only the renderer's fade of
  /// particles that would fill much of the view.
  float nearFade = 0.0f;
  /// Metres: each quad is drawn this much longer along its particle's flight,
  /// a soft streak (tracers); 0 keeps round quads. Needs a moving particle.
  float stretchLength = 0.0f;

  /// Starts (or resumes) continuous emission.
  void play();
  /// Stops emission; live particles finish their lives.
  void stop();
  /// Stops emission and removes every live particle at once.
  void clear();
  /// Emitting, or still has live particles.
  bool isPlaying() const { return emitting_ || liveCount_ > 0; }
  bool isEmitting() const { return emitting_; }
  /// Emits `count` particles now (works whether playing or not).
  void emit(int count);
  int particleCount() const { return static_cast<int>(liveCount_); }
  const std::vector<Particle>& particles() const {
    catchUp();
    return particles_;
  }
  /// Advances the simulation by `dt` seconds (the frame step calls it).
  void simulate(float dt);

  /// Live systems (the renderer draws them).
  static const std::vector<ParticleSystem*>& liveSystems();

 protected:
  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void spawnOne();
  // Headless runs draw nothing, so particles are only worked out when someone
  // looks: each frame's step is queued, and a particle replays the steps it
  // lived through. Deaths are foreseen at birth from the frame length (frames
  // of one length add up alike for every particle, so one shared table of
  // summed ages serves all); a change of frame length settles every age and
  // foresees again. Dead particles are dropped in batches, unseen ones never move.
  struct MotionStep {
    glm::vec3 gravity;
    float dt;
    float damp;
  };
  static constexpr uint64_t kNever = UINT64_MAX;              // death step of a particle that never dies
  static constexpr size_t kMaxSummedSteps = size_t(1) << 16;  // longer lives sum their own steps
  void catchUpMotion() const;
  void catchUp() const;
  void dropDead() const;
  void settleAges() const;
  float ageAt(size_t j) const;
  uint64_t foreseeDeath(float age, float lifetime) const;
  mutable std::vector<Particle> particles_;
  mutable std::vector<uint64_t> motionFrom_;  // per particle: first queued step it needs
  mutable std::vector<uint64_t> ageFrom_;     // per particle: step its stored age is for
  mutable std::vector<uint64_t> deathStep_;   // per particle: the step that ends it
  mutable std::vector<MotionStep> steps_;     // queued steps, the first numbered stepBase_
  mutable uint64_t stepBase_ = 0;
  uint64_t stepCount_ = 0;  // simulate steps taken
  size_t liveCount_ = 0;
  // The live particles' deaths: counted per step in a ring for the near ones,
  // kept in a min-heap of steps for those further ahead (and the undying).
  static constexpr uint64_t kNearSteps = 1024;
  void expectDeath(uint64_t step);
  size_t takeDueDeaths();
  void forgetDeaths();
  std::vector<uint32_t> dueAt_;            // [s % kNearSteps]: deaths at step s, s just ahead
  std::vector<uint64_t> farDeaths_;        // min-heap of death steps beyond the ring
  float runDt_ = 0.0f;                     // frame length of every step since ages were settled
  mutable std::vector<float> sumOfSteps_;  // [k]: k steps of runDt_ added from zero
  bool emitting_ = false;
  bool awoken_ = false;
  float emitCarry_ = 0.0f;
  float coneSpread_ = std::numeric_limits<float>::quiet_NaN();  // spread coneCos_ is for
  float coneCos_ = 1.0f;                                        // cosine of the cone's half-angle
  std::mt19937 rng_;
};

}  // namespace bl
