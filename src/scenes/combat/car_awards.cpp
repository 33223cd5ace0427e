/*
 * Fits a car root with its weapons, nitro and the scripts that run them. addCarCombat fetches the
 * model's shared meshes, adds an award object for each weapon with its launcher, sound and muzzle
 * flash, then lists the award objects in PickedRandomAwardScript and hides them. The order of the
 * calls matters, because the children and the award list are addressed by position. Positions come
 * from the CarShape, so the parts follow the roof, flanks and tail of each model.
 */
#include "scenes/combat/car_awards.h"

#include <array>
#include <memory>

#include "combat/award_hud.h"
#include "combat/bullet_create_script.h"
#include "combat/car_stun.h"
#include "combat/combat_steering.h"
#include "combat/hit_sphere_script.h"
#include "combat/picked_random_award_script.h"
#include "combat/right_rocket_create_script.h"
#include "combat/rocket_create_script.h"
#include "scenes/child_object.h"
#include "sounds/game_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/combat/combat_templates.h"

namespace bl {

namespace {

const glm::vec4 kGunMetal{0.22f, 0.23f, 0.26f, 1}, kOlive{0.35f, 0.4f, 0.22f, 1},
    kWeaponRed{0.8f, 0.15f, 0.1f, 1}, kNoseWhite{0.9f, 0.9f, 0.88f, 1}, kBlue{0.2f, 0.45f, 0.95f, 1};

std::shared_ptr<Material> weaponMaterial() {
  static auto m = makeMaterial(glm::vec4(1.0f), "Weapon");
  return m;
}

// Meshes in the car's own frame, one draw each, shared by every car of a model.
struct AwardMeshes {
  std::shared_ptr<Mesh> gun, pod, sidePods, nitro;
};

// Finds the model by comparing addresses, so pass the very reference that carShape returns; a copy
// matches nothing and falls back to slot 0. The meshes are built on the first call for a model and
// stay in the static cache, so the returned reference remains valid.
const AwardMeshes& meshesFor(const CarShape& s) {
  static std::array<std::unique_ptr<AwardMeshes>, kCarModelCount> cache;
  int model = 0;
  for (int i = 0; i < kCarModelCount; ++i)
    if (&carShape(i) == &s) model = i;
  auto& slot = cache[static_cast<size_t>(model)];
  if (slot) return *slot;
  slot = std::make_unique<AwardMeshes>();
  const float roof = s.roofY, z = s.roofZ;
  {
    MeshBuilder b;
    b.addBox({0, roof + 0.08f, z}, {0.5f, 0.16f, 0.6f}, kGunMetal);
    b.addBox({0, roof + 0.3f, z + 0.1f}, {0.42f, 0.28f, 0.7f}, kOlive);
    for (float x : {-0.12f, 0.12f})
      b.addCylinder({x, roof + 0.32f, z + 0.4f}, {0, 0, 0.9f}, 0.05f, 6, kGunMetal);
    slot->gun = b.build();
  }
  {
    MeshBuilder b;
    b.addBox({0, roof + 0.08f, z}, {0.3f, 0.16f, 0.4f}, kGunMetal);
    // The pod's front face is at z + 0.55 and the cones start at z + 0.5, so their bases are
    // buried in the box and only the tips show.
    b.addBox({0, roof + 0.38f, z}, {0.7f, 0.42f, 1.1f}, kOlive);
    for (float x : {-0.17f, 0.17f})
      for (float y : {0.3f, 0.48f}) b.addCone({x, roof + y, z + 0.5f}, {0, 0, 0.22f}, 0.08f, 6, kWeaponRed);
    slot->pod = b.build();
  }
  {
    MeshBuilder b;
    const float y = s.hoodY * 0.5f + s.roofY * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
      // The pod is 0.26 m wide, so its inner side ends 0.03 m outside the body's half width and
      // does not cut into the flank.
      const float x = side * (s.bodyHalfWidth + 0.16f);
      b.addBox({x, y, 0}, {0.26f, 0.26f, 1.3f}, kOlive);
      b.addCone({x, y, 0.65f}, {0, 0, 0.3f}, 0.1f, 6, kNoseWhite);
    }
    slot->sidePods = b.build();
  }
  {
    MeshBuilder b;
    for (float x : {-0.25f, 0.25f})
      b.addCylinder({x, s.tailTopY + 0.05f, s.tailZ + 0.4f}, {0, 0.5f, 0}, 0.12f, 6, kBlue);
    slot->nitro = b.build();
  }
  return *slot;
}

GameObject& awardObject(GameObject& root, const std::string& name, const std::string& label) {
  GameObject& o = childObject(root, name);
  o.addComponent<AwardLabel>().text = label;
  return o;
}

void show(GameObject& o, const std::shared_ptr<Mesh>& mesh) {
  o.addComponent<MeshRenderer>(mesh, weaponMaterial()).castShadow = false;
}

// Fully positional sound, so a weapon is heard from where its car is; only the machine gun asks
// for a loop.
AudioSource& sound(GameObject& o, ClipId id, bool loop = false) {
  auto& s = o.addComponent<AudioSource>(clip(id), loop);
  s.setSpatialBlend(1.0f);
  s.setMinDistance(5.0f);
  return s;
}

}  // namespace

void addCarCombat(GameObject& root, bool myCar, const CarShape& s) {
  const AwardMeshes& m = meshesFor(s);
  // Added before any other audio source here, because the root's sources are told apart by their
  // order.
  auto& boost = root.addComponent<AudioSource>(clip(ClipId::Nitro));
  boost.setSpatialBlend(1.0f);

  // 8 -> mount -> gun: the car is the gun's great-grandparent.
  GameObject& gunAward = awardObject(root, "MachineGunAward", "Machine gun");
  GameObject& mount = childObject(gunAward, "GunMount");
  show(mount, m.gun);
  // Sits at barrel height, 0.05 m ahead of the barrels' ends at z + 1.3. The two flashes use the
  // barrels' own x offsets of 0.12 m, so each one appears at its own muzzle; move them together
  // with the mesh.
  GameObject& gun = childObject(mount, "MachineGun", {0, s.roofY + 0.32f, s.roofZ + 1.35f});
  sound(gun, ClipId::MachineGunLoop, true).setVolume(0.7f);
  auto& bullets = gun.addComponent<BulletCreateScript>();
  bullets.bulletRigidBody = bulletTemplate();
  bullets.muzzleFlashR = addMuzzleFlash(gun, {0.12f, 0, 0}, 0.4f);
  bullets.muzzleFlashL = addMuzzleFlash(gun, {-0.12f, 0, 0}, 0.4f);

  // 9 -> launcher: the car is the launcher's grandparent.
  GameObject& rocketAward = awardObject(root, "RocketLauncherAward", "Homing rockets");
  show(rocketAward, m.pod);
  // Placed ahead of the pod's cones, whose tips reach z + 0.72.
  GameObject& launcher = childObject(rocketAward, "RocketLauncher", {0, s.roofY + 0.4f, s.roofZ + 0.9f});
  sound(launcher, ClipId::RocketLaunch);
  auto& rockets = launcher.addComponent<RocketCreateScript>();
  rockets.bulletRigidBody = rocketTemplate();
  rockets.muzzleFlash = addMuzzleFlash(launcher, {0, 0, -0.2f}, 0.8f);

  // 10 -> side launcher.
  GameObject& sideAward = awardObject(root, "SideRocketsAward", "Side rockets");
  show(sideAward, m.sidePods);
  GameObject& side = childObject(sideAward, "SideRocketLauncher",
                                 {s.bodyHalfWidth + 0.5f, s.roofY + 0.3f, 0.8f});
  sound(side, ClipId::RocketLaunch);
  auto& volley = side.addComponent<RightRocketCreateScript>();
  volley.rightRocketRigidBody = sideRocketTemplate();
  volley.muzzleFlash = addMuzzleFlash(side, {0, 0, 0}, 0.7f);

  // The sphere belongs to the car root already and may be absent, so it is looked up, not created.
  GameObject* sphere = root.child(HitSphereScript::kSphereChild);
  if (sphere) {
    sphere->addComponent<RamSphereContact>();
    sphere->addComponent<AwardLabel>().text = "Ramming sphere";
  }

  // Holds just a mesh and a label; the whoosh is the source added to the root above.
  GameObject& nitroAward = awardObject(root, "NitroAward", "Nitro");
  show(nitroAward, m.nitro);

  auto& logic = root.addComponent<PickedRandomAwardScript>();
  logic.setEnabled(false);  // waits for the first box
  // The position in this list is the award's index. A missing sphere still takes its place as an
  // empty entry, so nitro stays at index 4.
  for (GameObject* a : {&gunAward, &rocketAward, &sideAward, sphere, &nitroAward}) {
    logic.awards.emplace_back(a);
    if (a) a->setActive(false);
  }
  root.addComponent<HitSphereScript>().setEnabled(false);
  root.addComponent<CarStun>();

  // Every car's launcher has a lock ahead of its nose; an enemy's is its own.
  GameObject& probe = childObject(root, "LockProbe", {0, s.roofY + 1.5f, s.noseZ + 6.5f});
  auto& lock = probe.addComponent<LockTargetScript>();
  lock.rocketCreateScript = launcher;
  if (!myCar) {
    // Links both ways for an enemy: the probe knows its launcher, and the launcher reads this
    // probe's lock. On my car ownLock is left unset.
    lock.ownLockOnly = true;
    rockets.ownLock = lock;
  }
  root.addComponent<CombatSteering>();
}

}  // namespace bl
