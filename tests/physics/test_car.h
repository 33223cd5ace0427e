#pragma once
// Shared scene pieces for the physics tests: a flat or tilted ground, and a
// 1,500 kg four-wheel chassis with the documented wheel defaults.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math_constants.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace bl::test {

/// A static box whose top face is at height `top`, tilted by `pitchDegrees` about X.
inline GameObject& makeGround(Engine& engine, float pitchDegrees = 0.0f, float top = 0.0f,
                              float size = 400.0f) {
  GameObject& root = engine.createObject("Ground");
  root.transform().setPosition({0, top, 0});
  root.transform().setEulerAngles({pitchDegrees, 0, 0});
  root.addComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(size, 1.0f, size));
  return root;
}

/// A banked ring track around the origin: flat-faced mesh from rInner to rOuter,
/// rising outwards by bankDegrees.
inline GameObject& makeBankedRing(Engine& engine, float rInner, float rOuter, float bankDegrees,
                                  int segments = 128) {
  std::vector<glm::vec3> pos;
  std::vector<uint32_t> idx;
  float slope = std::tan(glm::radians(bankDegrees));
  for (int i = 0; i <= segments; ++i) {
    float a = kTwoPi * float(i) / float(segments);
    glm::vec3 dir(std::cos(a), 0, std::sin(a));
    pos.push_back(dir * rInner);
    pos.push_back(dir * rOuter + glm::vec3(0, (rOuter - rInner) * slope, 0));
  }
  for (uint32_t i = 0; i < uint32_t(segments); ++i) {
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    idx.insert(idx.end(), {a, b, c, c, b, d});
  }
  GameObject& ring = engine.createObject("BankedRing");
  ring.addComponent<MeshCollider>(pos, idx);
  return ring;
}

struct TestCar {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
  static constexpr float kWheelbase = 2.6f;

  void setMotor(float perWheel) {
    for (auto* w : wheels) w->motorTorque = perWheel;
  }
  void setBrake(float perWheel) {
    for (auto* w : wheels) w->brakeTorque = perWheel;
  }
  void setSteer(float degrees) {
    wheels[0]->steerAngle = degrees;
    wheels[1]->steerAngle = degrees;
  }
  float speed() const { return glm::length(body->velocity()); }
  /// Speed along the car's own forward axis, m/s.
  float forwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }
};

/// Builds the chassis with its body origin at `position` (wheels hang below it).
inline TestCar makeTestCar(Engine& engine, glm::vec3 position, float headingDegrees = 0.0f,
                           float pitchDegrees = 0.0f) {
  TestCar car;
  car.root = &engine.createObject("TestCar");
  car.root->transform().setPosition(position);
  car.root->transform().setEulerAngles({pitchDegrees, headingDegrees, 0});
  car.body = &car.root->addComponent<Rigidbody>();
  car.body->setMass(1500.0f);
  car.body->setCenterOfMass({0, -0.1f, 0});
  // Shell above the wheels: touches the ground only if the suspension fails.
  car.root->addComponent<BoxCollider>(glm::vec3(0, 0.35f, 0), glm::vec3(1.8f, 0.5f, 4.0f));
  const std::array<glm::vec3, 4> mounts = {glm::vec3(-0.8f, 0, 1.3f), glm::vec3(0.8f, 0, 1.3f),
                                           glm::vec3(-0.8f, 0, -1.3f), glm::vec3(0.8f, 0, -1.3f)};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    GameObject& w = engine.createObject(names[i], car.root);
    w.transform().setLocalPosition(mounts[i]);
    car.wheels[i] = &w.addComponent<WheelCollider>();
  }
  return car;
}

}  // namespace bl::test
