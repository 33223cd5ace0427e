#include "scenes/combat/combat_scene.h"

#include "combat/award_hud.h"
#include "combat/camera_shake_animation.h"
#include "combat/combat_common.h"
#include "combat/combat_fx.h"
#include "combat/combat_race_script.h"
#include "sounds/game_clips.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "icons/game_icons.h"
#include "platform/ui/ui_builders.h"
#include "scenes/combat/award_boxes.h"

namespace bl {

namespace {

ParticleSystem& pool(GameObject& parent, const char* name) {
  GameObject& o = parent.engine().createObject(name, &parent);
  auto& ps = o.addComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.simulationSpace = SimulationSpace::World;
  return ps;
}


// Road and terrain colliders (the tiles under those objects): not shootable.
void markGroundNotShootable(GameObject* ground) {
  if (!ground) return;
  int marked = 0;
  for (const char* name : {"Road", "Terrain"}) {
    GameObject* part = ground->findChild(name);
    if (!part) continue;
    for (GameObject* tile : part->children()) {
      tile->setLayer(kNotShootableLayer);
      ++marked;
    }
  }
  if (marked == 0)
    logWarning("combat: no road or terrain colliders found; the lock-on probe will see the ground");
}

}  // namespace

GameObject& buildEffectPools(Engine& e) {
  GameObject& fx = e.createObject("CombatEffects");
  auto& pools = fx.addComponent<CombatFx>();
  ParticleSystem& tracer = pool(fx, "Tracers");
  tracer.lifetime = 0.1f;
  // Thin warm streaks along the bullet's path (a bullet drops two a frame,
  // 0.5 to 1 m apart, so they join into a line); round puffs this size had
  // looked like snowballs and cost their pixels many times over. The slow
  // drift only gives each streak the bullet's direction.
  tracer.startSpeed = 0.5f;
  tracer.spread = 0.0f;
  tracer.stretchLength = 2.5f;
  tracer.startSize = 0.22f;
  tracer.endSize = 0.12f;
  tracer.startColor = {1.0f, 0.9f, 0.45f, 1.0f};
  tracer.endColor = {1.0f, 0.5f, 0.15f, 0.5f};
  tracer.maxParticles = 600;
  tracer.additive = true;
  ParticleSystem& trail = pool(fx, "RocketTrails");
  trail.lifetime = 0.9f;
  trail.lifetimeJitter = 0.3f;
  trail.startSpeed = 1.5f;
  trail.spread = 12.0f;
  trail.startSize = 0.4f;
  trail.endSize = 1.1f;
  trail.startColor = {1.0f, 0.85f, 0.6f, 0.85f};
  trail.endColor = {0.75f, 0.75f, 0.78f, 0.0f};
  trail.maxParticles = 500;
  ParticleSystem& spark = pool(fx, "Sparks");
  spark.lifetime = 0.45f;
  spark.lifetimeJitter = 0.5f;
  spark.startSpeed = 11.0f;
  spark.spread = 80.0f;
  spark.gravity = {0, -15.0f, 0};
  spark.startSize = 0.22f;
  spark.endSize = 0.08f;
  spark.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
  spark.endColor = {1.0f, 0.45f, 0.1f, 0.0f};
  spark.maxParticles = 300;
  spark.additive = true;
  ParticleSystem& fire = pool(fx, "Fire");
  fire.lifetime = 0.55f;
  fire.lifetimeJitter = 0.4f;
  fire.startSpeed = 4.0f;
  fire.spread = 90.0f;
  fire.drag = 2.0f;
  fire.emitRadius = 0.7f;
  // Puffs of a hit overlap in additive layers: smaller ones keep the flame
  // orange instead of a white blot and cost a third of the pixels.
  fire.startSize = 1.1f;
  fire.endSize = 2.1f;
  fire.startColor = {1.0f, 0.75f, 0.25f, 1.0f};
  fire.endColor = {0.9f, 0.15f, 0.03f, 0.0f};
  fire.maxParticles = 200;
  fire.additive = true;
  ParticleSystem& smoke = pool(fx, "Smoke");
  smoke.lifetime = 1.8f;
  smoke.lifetimeJitter = 0.4f;
  smoke.startSpeed = 2.5f;
  smoke.spread = 60.0f;
  smoke.drag = 0.8f;
  smoke.gravity = {0, 1.5f, 0};
  smoke.emitRadius = 0.8f;
  smoke.startSize = 1.0f;
  smoke.endSize = 2.2f;
  smoke.startColor = {0.35f, 0.33f, 0.32f, 0.5f};
  smoke.endColor = {0.6f, 0.6f, 0.62f, 0.0f};
  smoke.maxParticles = 160;
  pools.pools = {tracer, trail, spark, fire, smoke};
  return fx;
}

CombatScene addCombat(Engine& engine, GameObject* ground, GameObject& awardsParent,
                      const std::vector<PlacedAwardBoxGroup>& groups, GameObject& controls) {
  CombatScene out;
  // Made now, so the first shot of the race does not pay for them.
  for (ClipId id : {ClipId::BoxPickup, ClipId::MachineGunLoop, ClipId::RocketLaunch, ClipId::Explosion,
                    ClipId::Nitro, ClipId::Crash})
    clip(id);
  engine.createObject("CombatRace").addComponent<CombatRaceScript>();
  out.effects = &buildEffectPools(engine);
  if (PhysicsWorld* world = PhysicsWorld::of(engine)) world->setLayerCollisionMask(kAwardLayer, 1u << 0);
  markGroundNotShootable(ground);
  out.boxes = buildAwardBoxes(awardsParent, groups);

  GameObject& cubes = engine.createObject("CameraCubes");
  cubes.setTag("CameraCubes");
  cubes.addComponent<CameraShakeAnimation>().setEnabled(false);
  out.cameraCubes = &cubes;

  // The aim mark: a red ring above the screen's centre, over the road ahead of my car.
  GameObject& aim = makeUiObject(controls, "ShootPoint", UiLayout::centered({0, 95}, {96, 96}));
  aim.setTag("ShootPoint");
  auto& ring = aim.addComponent<Image>();
  ring.color = {0, 0, 0, 0};
  ring.cornerRadius = 48.0f;
  ring.outlineColor = {1.0f, 0.2f, 0.15f, 0.9f};
  ring.outlineWidth = 5.0f;
  ring.raycastTarget = false;
  ring.setEnabled(false);
  out.shootPoint = &aim;

  Button& fire = makeButton(controls, "FireButton", UiLayout::corner({1, 0}, {36, 36}, {180, 180}), "",
                            icons::Fire, {0.75f, 0.12f, 0.08f, 0.85f});
  auto& feed = fire.gameObject().addComponent<FireButtonInput>();
  Ref<FireButtonInput> feedRef(feed);
  fire.onPointerDown += [feedRef] {
    if (auto* f = feedRef.get()) f->press();
  };
  fire.onPointerUp += [feedRef] {
    if (auto* f = feedRef.get()) f->release();
  };
  fire.gameObject().setActive(false);
  out.fireButton = &fire.gameObject();

  Image& panel = makePanel(controls, "AwardIndicator", UiLayout::corner({0.5f, 1}, {0, 112}, {380, 56}),
                           {0.08f, 0.09f, 0.14f, 0.72f}, 18.0f);
  panel.raycastTarget = false;
  Text& label = makeLabel(panel.gameObject(), "AwardIndicatorText", UiLayout::fill(8, 0, 8, 0), "", 30.0f,
                          {1.0f, 0.82f, 0.3f, 1.0f});
  label.bold = true;
  panel.gameObject().setActive(false);
  out.indicator = &panel.gameObject();

  auto& hud = controls.addComponent<AwardHud>();
  hud.fireButton = out.fireButton;
  hud.indicator = out.indicator;
  hud.indicatorText = label;
  return out;
}

}  // namespace bl
