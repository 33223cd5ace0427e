/*
 * Supplies the recipes for projectiles and hit effects, and builds muzzle flashes directly. Each
 * template function returns a callable that creates a fresh object in the current engine whenever
 * it is run, so setting up a car makes no projectile yet. Both rocket kinds start from
 * rocketShell, which adds the tag, layer, look and explosion sound, and then add their own body,
 * collider and script. Rockets carry the hit effects as templates too, while their meshes and
 * materials are shared through rocketLook.
 */
#include "scenes/combat/combat_templates.h"

#include <memory>

#include "combat/bullet_explode_script.h"
#include "combat/combat_common.h"
#include "combat/right_rocket_script.h"
#include "combat/rocket_script.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

namespace {

struct RocketLook {
  std::shared_ptr<Mesh> body, tail;
  std::shared_ptr<Material> paint, glow;
};

// Built on the first rocket and shared by all later ones, so firing allocates no new mesh or
// material. Changing a material here changes every rocket.
const RocketLook& rocketLook() {
  static const RocketLook look = [] {
    RocketLook l;
    MeshBuilder b;
    const glm::vec4 white{0.92f, 0.92f, 0.9f, 1}, red{0.85f, 0.12f, 0.08f, 1}, dark{0.2f, 0.2f, 0.22f, 1};
    // The parts join along z, which is forward: the tube runs from -0.55 to 0.25, the nose from
    // there to 0.6, and the flame from -0.55 back to -1.0.
    b.addCylinder({0, 0, -0.55f}, {0, 0, 0.8f}, 0.13f, 6, white);
    b.addCone({0, 0, 0.25f}, {0, 0, 0.35f}, 0.13f, 6, red);
    for (int i = 0; i < 4; ++i) {
      glm::quat r = glm::angleAxis(glm::radians(90.0f * static_cast<float>(i)), glm::vec3(0, 0, 1));
      b.addBox(r * glm::vec3(0.17f, 0, -0.45f), r * glm::vec3(0.16f, 0.02f, 0.22f) + glm::vec3(0.0f), dark, r);
    }
    l.body = b.build();
    MeshBuilder t;
    t.addCone({0, 0, -0.55f}, {0, 0, -0.45f}, 0.11f, 6, {1.0f, 0.75f, 0.25f, 1});
    l.tail = t.build();
    l.paint = makeMaterial(glm::vec4(1.0f), "Rocket");
    l.glow = makeMaterial(glm::vec4(1.0f), "RocketFlame");
    l.glow->unlit = true;
    l.glow->emissive = {0.6f, 0.35f, 0.1f};
    return l;
  }();
  return look;
}

// Makes the common part of a rocket; the caller must still add a body, a collider and a script.
// The body mesh is created before the flame, which makes them children 0 and 1.
GameObject& rocketShell(const std::string& name, float scale) {
  // Looked up when the rocket is made, so an engine must be current at that moment, not when the
  // template is handed out.
  Engine& e = Engine::current();
  GameObject& r = e.createObject(name);
  r.setTag(std::string(kWeaponBulletTag));
  r.setLayer(kProjectileLayer);
  const RocketLook& look = rocketLook();
  GameObject& body = e.createObject("RocketBody", &r);
  body.setLayer(kProjectileLayer);
  // Scale goes on the two mesh children and not on the root, so the collider sizes the callers
  // give are in plain metres whatever the scale.
  body.transform().setLocalScale(glm::vec3(scale));
  body.addComponent<MeshRenderer>(look.body, look.paint).castShadow = false;
  GameObject& tail = e.createObject("RocketFlame", &r);
  tail.setLayer(kProjectileLayer);
  tail.transform().setLocalScale(glm::vec3(scale));
  tail.addComponent<MeshRenderer>(look.tail, look.glow).castShadow = false;
  auto& boom = r.addComponent<AudioSource>(clip(ClipId::Explosion));
  boom.setSpatialBlend(1.0f);
  boom.setMinDistance(6.0f);
  return r;
}

}  // namespace

ObjectTemplate bulletTemplate() {
  return []() -> GameObject& {
    GameObject& b = Engine::current().createObject("WeaponBullet");
    b.setTag(std::string(kWeaponBulletTag));
    b.addComponent<BulletExplodeScript>();
    return b;
  };
}

ObjectTemplate rocketTemplate() {
  return []() -> GameObject& {
    GameObject& r = rocketShell("Rocket", 1.0f);
    auto& body = r.addComponent<Rigidbody>();
    body.setMass(5.0f);
    body.setUseGravity(false);
    // The radius of 0.18 m is slightly more than the tube's 0.13 m.
    r.addComponent<CapsuleCollider>(glm::vec3(0, 0, -0.1f), 0.18f, 1.2f, 2);
    auto& script = r.addComponent<RocketScript>();
    // Only the recipes are stored; no particle system is made along with the rocket.
    script.HitMuzzle = hitMuzzleTemplate();
    script.HitParticle = hitParticleTemplate();
    return r;
  };
}

ObjectTemplate sideRocketTemplate() {
  return []() -> GameObject& {
    GameObject& r = rocketShell("SideRocket", 0.8f);
    r.addComponent<Rigidbody>().setKinematic(true);
    // The trigger is much wider than the look: 0.3 m in radius against a tube of 0.13 x 0.8 =
    // 0.104 m.
    r.addComponent<CapsuleCollider>(glm::vec3(0, 0, -0.1f), 0.3f, 1.4f, 2).setTrigger(true);
    auto& script = r.addComponent<RightRocketScript>();
    script.HitMuzzle = hitMuzzleTemplate();
    script.HitParticle = hitParticleTemplate();
    return r;
  };
}

namespace {
// Sets the shared defaults first and runs setup last, so a setup may override them. The particles
// live in the object's local space and move along with whatever carries it, and nothing plays
// until it is started.
GameObject& effect(const char* name, const std::function<void(ParticleSystem&)>& setup) {
  GameObject& o = Engine::current().createObject(name);
  auto& ps = o.addComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.simulationSpace = SimulationSpace::Local;
  setup(ps);
  return o;
}
}  // namespace

ObjectTemplate hitMuzzleTemplate() {
  return []() -> GameObject& {
    return effect("HitMuzzle", [](ParticleSystem& ps) {
      ps.lifetime = 0.35f;
      ps.lifetimeJitter = 0.4f;
      // The flames on a hit car, burning for the whole stun.
      ps.rateOverTime = 60.0f;
      ps.startSpeed = 3.0f;
      ps.spread = 70.0f;
      ps.startSize = 1.0f;
      ps.endSize = 2.0f;
      ps.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
      ps.endColor = {0.9f, 0.2f, 0.05f, 0.0f};
      ps.emitRadius = 0.6f;
      // At 60 a second living 0.35 s, about 21 particles are alive at once, so the cap leaves some
      // room for the lifetime jitter.
      ps.maxParticles = 28;
      ps.additive = true;
    });
  };
}

ObjectTemplate hitParticleTemplate() {
  return []() -> GameObject& {
    return effect("HitParticle", [](ParticleSystem& ps) {
      ps.lifetime = 0.5f;
      ps.lifetimeJitter = 0.5f;
      ps.rateOverTime = 70.0f;
      ps.startSpeed = 9.0f;
      ps.spread = 80.0f;
      ps.gravity = {0, -12.0f, 0};
      ps.startSize = 0.25f;
      ps.endSize = 0.1f;
      ps.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
      ps.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
      // 70 a second for 0.5 s keeps about 35 alive, just under this cap.
      ps.maxParticles = 40;
      ps.additive = true;
    });
  };
}

ParticleSystem& addMuzzleFlash(GameObject& parent, glm::vec3 local, float size) {
  GameObject& o = Engine::current().createObject("MuzzleFlash", &parent);
  o.transform().setLocalPosition(local);
  auto& ps = o.addComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.simulationSpace = SimulationSpace::Local;
  ps.lifetime = 0.07f;
  ps.startSpeed = 4.0f;
  ps.spread = 20.0f;
  ps.startSize = size;
  // Shrinks with the given size, so one recipe suits all weapons: 0.8 ends at 0.32.
  ps.endSize = size * 0.4f;
  ps.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
  ps.endColor = {1.0f, 0.5f, 0.1f, 0.0f};
  ps.maxParticles = 24;
  ps.additive = true;
  return ps;
}

}  // namespace bl
