#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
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
  stepBase_ += steps_.size();
  steps_.clear();
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Direction inside a cone around +Z (local), uniform over the cap.
  float halfAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  float cosT = 1.0f - unit(rng_) * (1.0f - std::cos(halfAngle));
  float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  float phi = unit(rng_) * 6.2831853f;
  glm::vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
  glm::vec3 offset(0.0f);
  if (emitRadius > 0) {
    glm::vec3 p(unit(rng_) * 2 - 1, unit(rng_) * 2 - 1, unit(rng_) * 2 - 1);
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
  p.lifetime = std::max(0.001f, lifetime * (1.0f - jitter * unit(rng_)));
  particles_.push_back(p);
  motionFrom_.push_back(stepBase_ + steps_.size());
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
  // Age first, so a particle lives exactly its lifetime whatever the frame length.
  bool deferMotion = Application::headless();
  if (!deferMotion) catchUpMotion();
  Particle* live = particles_.data();
  uint64_t* from = motionFrom_.data();
  const size_t count = particles_.size();
  for (size_t j = 0; j < count; ++j) live[j].age += dt;
  // Stable compaction of the particles and their step marks together.
  size_t kept = 0;
  while (kept < count && live[kept].age < live[kept].lifetime) ++kept;
  for (size_t j = kept; j < count; ++j) {
    if (live[j].age >= live[j].lifetime) continue;
    live[kept] = live[j];
    from[kept] = from[j];
    ++kept;
  }
  particles_.resize(kept);
  motionFrom_.resize(kept);
  glm::vec3 g = gravity;
  if (simulationSpace == SimulationSpace::Local)
    g = glm::inverse(transform().rotation()) * gravity;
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
