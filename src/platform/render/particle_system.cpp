#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/math_constants.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace bl {

namespace {
// Own generators, numbered in creation order: particle looks must not draw from
// (and so shift) the game's seeded random streams.
uint32_t g_nextSeed = 0x9e3779b9u;

std::vector<ParticleSystem*>& registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}
}  // namespace

// unitFromDraw reads the engine's draws as they come.
static_assert(std::mt19937::min() == 0 && std::mt19937::max() == 0xffffffffu);

ParticleSystem::ParticleSystem() : rng_(g_nextSeed++) {}

ParticleSystem::~ParticleSystem() {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<ParticleSystem*>& ParticleSystem::liveSystems() { return registry(); }

void ParticleSystem::onEnable() {
  auto& r = registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void ParticleSystem::onDisable() {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void ParticleSystem::start() {
  if (playOnAwake && !awoken_) play();
  awoken_ = true;
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
  awoken_ = true;
  emitting_ = true;
}

void ParticleSystem::stop() {
  awoken_ = true;  // an early stop wins over playOnAwake
  emitting_ = false;
  emitCarry_ = 0.0f;
}

void ParticleSystem::clear() {
  stop();
  particles_.clear();
  motionFrom_.clear();
  ageFrom_.clear();
  deathStep_.clear();
  forgetDeaths();
  liveCount_ = 0;
  stepBase_ += steps_.size();
  steps_.clear();
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
  // Direction inside a cone around +Z (local), uniform over the cap.
  if (!(spread == coneSpread_)) {  // the cone's cosine, worked out again when spread changes
    coneSpread_ = spread;
    coneCos_ = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  }
  float cosT = 1.0f - unitFromDraw(rng_()) * (1.0f - coneCos_);
  float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  float phi = unitFromDraw(rng_()) * kTwoPi;
  glm::vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  glm::vec3 offset(0.0f);
  if (emitRadius > 0) {
    // One draw a statement: arguments are evaluated in no fixed order (z first,
    // as the effects were tuned).
    const float z = unitFromDraw(rng_()) * 2 - 1;
    const float y = unitFromDraw(rng_()) * 2 - 1;
    const float x = unitFromDraw(rng_()) * 2 - 1;
    glm::vec3 p(x, y, z);
    offset = p * emitRadius;
  }
  Particle p;
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.position() + t.rotation() * offset;
    p.velocity = t.rotation() * dir * startSpeed;
  } else {
    p.position = offset;
    p.velocity = dir * startSpeed;
  }
  float jitter = std::clamp(lifetimeJitter, 0.0f, 1.0f);
  p.lifetime = std::max(0.001f, lifetime * (1.0f - jitter * unitFromDraw(rng_())));
  particles_.push_back(p);
  motionFrom_.push_back(stepBase_ + steps_.size());
  ageFrom_.push_back(stepCount_);
  deathStep_.push_back(foreseeDeath(0.0f, p.lifetime));
  expectDeath(deathStep_.back());
  ++liveCount_;
}

void ParticleSystem::expectDeath(uint64_t step) {
  step = std::max(step, stepCount_ + 1);  // anything already past ends with the next step
  if (step - stepCount_ <= kNearSteps) {
    if (dueAt_.empty()) dueAt_.assign(kNearSteps, 0);
    ++dueAt_[step % kNearSteps];
  } else {
    farDeaths_.push_back(step);
    std::push_heap(farDeaths_.begin(), farDeaths_.end(), std::greater<>());
  }
}

size_t ParticleSystem::takeDueDeaths() {
  size_t due = 0;
  if (!dueAt_.empty()) {
    // The slot of this step is read before a far death can land in it (it
    // stands for the step kNearSteps ahead next).
    due = std::exchange(dueAt_[stepCount_ % kNearSteps], 0u);
  }
  while (!farDeaths_.empty() && farDeaths_.front() - stepCount_ <= kNearSteps) {
    const uint64_t step = farDeaths_.front();
    std::pop_heap(farDeaths_.begin(), farDeaths_.end(), std::greater<>());
    farDeaths_.pop_back();
    expectDeath(step);
  }
  return due;
}

void ParticleSystem::forgetDeaths() {
  std::fill(dueAt_.begin(), dueAt_.end(), 0u);
  farDeaths_.clear();
}

uint64_t ParticleSystem::foreseeDeath(float age, float lifetime) const {
  // The steps a particle of `age` still takes at runDt_ until its age reaches
  // its lifetime, summed in the same order a per-frame tick would.
  if (std::isinf(lifetime)) return kNever;
  uint64_t steps = 0;
  if (age == 0.0f) {
    if (sumOfSteps_.empty()) sumOfSteps_.push_back(0.0f);
    while (sumOfSteps_.back() < lifetime && sumOfSteps_.size() < kMaxSummedSteps) {
      float next = sumOfSteps_.back() + runDt_;
      if (next == sumOfSteps_.back()) return kNever;  // it stops ageing before it dies
      sumOfSteps_.push_back(next);
    }
    if (sumOfSteps_.back() >= lifetime) {
      // The first k >= 1 whose sum reaches the lifetime. Sums rise strictly by
      // about runDt_ a step, so start at the estimate and walk the last bit.
      const size_t last = sumOfSteps_.size() - 1;
      const float guess = lifetime / runDt_;
      size_t k = guess >= 1.0f ? size_t(std::min(guess, float(last))) : 1;
      while (k > 1 && sumOfSteps_[k - 1] >= lifetime) --k;
      while (sumOfSteps_[k] < lifetime) ++k;
      return stepCount_ + uint64_t(k);
    }
    steps = sumOfSteps_.size() - 1;
    age = sumOfSteps_.back();
  }
  while (age < lifetime) {
    float next = age + runDt_;
    if (next == age) return kNever;
    age = next;
    ++steps;
  }
  return stepCount_ + std::max<uint64_t>(steps, 1);
}

float ParticleSystem::ageAt(size_t j) const {
  uint64_t n = stepCount_ - ageFrom_[j];
  float age = particles_[j].age;
  if (age == 0.0f && n > 0 && !sumOfSteps_.empty()) {
    size_t known = std::min<uint64_t>(n, sumOfSteps_.size() - 1);
    age = sumOfSteps_[known];
    n -= known;
  }
  for (; n > 0; --n) age += runDt_;
  return age;
}

void ParticleSystem::settleAges() const {
  for (size_t j = 0; j < particles_.size(); ++j) {
    particles_[j].age = ageAt(j);
    ageFrom_[j] = stepCount_;
  }
}

void ParticleSystem::dropDead() const {
  if (particles_.size() == liveCount_) return;
  // Stable compaction of the particles and their marks together.
  size_t kept = 0;
  for (size_t j = 0; j < particles_.size(); ++j) {
    if (deathStep_[j] <= stepCount_) continue;
    particles_[kept] = particles_[j];
    motionFrom_[kept] = motionFrom_[j];
    ageFrom_[kept] = ageFrom_[j];
    deathStep_[kept] = deathStep_[j];
    ++kept;
  }
  particles_.resize(kept);
  motionFrom_.resize(kept);
  ageFrom_.resize(kept);
  deathStep_.resize(kept);
}

void ParticleSystem::catchUp() const {
  dropDead();
  settleAges();
  catchUpMotion();
}

void ParticleSystem::catchUpMotion() const {
  if (steps_.empty()) return;
  uint64_t end = stepBase_ + steps_.size();
  for (size_t j = 0; j < particles_.size(); ++j) {
    Particle& p = particles_[j];
    for (uint64_t k = motionFrom_[j]; k < end; ++k) {
      const MotionStep& m = steps_[size_t(k - stepBase_)];
      p.velocity = (p.velocity + m.gravity * m.dt) * m.damp;
      p.position += p.velocity * m.dt;
    }
    motionFrom_[j] = end;
  }
  stepBase_ = end;
  steps_.clear();
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  bool deferMotion = Application::headless();
  if (dt != runDt_) {
    // A new frame length: settle every age, then foresee deaths at the new length.
    dropDead();
    settleAges();
    runDt_ = dt;
    sumOfSteps_.clear();
    forgetDeaths();
    for (size_t j = 0; j < particles_.size(); ++j) {
      deathStep_[j] = foreseeDeath(particles_[j].age, particles_[j].lifetime);
      expectDeath(deathStep_[j]);
    }
  }
  // Age first, so a particle lives exactly its lifetime whatever the frame length.
  ++stepCount_;
  liveCount_ -= takeDueDeaths();
  // Drawn systems move every particle each frame; unseen ones drop the dead in batches.
  if (!deferMotion || particles_.size() > 2 * liveCount_ + 64) dropDead();
  if (!deferMotion) catchUpMotion();
  glm::vec3 g = gravity;
  if (simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * gravity;
  float damp = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  if (deferMotion) {
    // Steps older than every live particle are needed by nobody.
    uint64_t oldest = motionFrom_.empty() ? stepBase_ + steps_.size() : motionFrom_.front();
    if (oldest > stepBase_) {
      steps_.erase(steps_.begin(), steps_.begin() + long(oldest - stepBase_));
      stepBase_ = oldest;
    }
    steps_.push_back({g, dt, damp});
  } else {
    for (auto& p : particles_) {
      p.velocity = (p.velocity + g * dt) * damp;
      p.position += p.velocity * dt;
    }
  }
  if (emitting_ && rateOverTime > 0) {
    emitCarry_ += rateOverTime * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    emit(n);
  }
}

}  // namespace bl
