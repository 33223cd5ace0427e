// My car and the enemy cars built from the stored choices: which model, which
// variants survive the dressing, and muting with race sound off.
#include "car_fixture.h"
#include "cars/car_catalogue.h"
#include "cars/car_dressing.h"
#include "shared/store_keys.h"
#include "cars/cars_bodies_change_script.h"
#include "cars/enemy_cars_bodies_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/store/prefs.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"

namespace bl {
namespace {

using test::CarTest;
using namespace carlayout;

// Shared steps for dressing tests: a builder is wired on an inactive object, switching that object
// on starts the build, and the finished car's child tree is then read back to see which variants
// are left.
class BodyAssembly : public CarTest {
 protected:
  struct Scene {
    CarsBodiesChangeScript* builder;
    GameObject* place;
    GameObject* brakes;
    GameObject* sceneObjects;
  };
  // The objects my car's builder is wired to, its own object left inactive.
  Scene myCarScene() {
    Scene s{};
    s.place = &engine->createObject("MyCarPlace");
    s.place->transform().setPositionAndRotation({10, 1, -5}, quatFromEuler({0, 90, 0}));
    s.brakes = &engine->createObject("BrakeControls");
    // Brakes start hidden and the random script below starts disabled, so finding them on after a
    // build shows that the build turned them on.
    s.brakes->setActive(false);
    s.sceneObjects = &engine->createObject("SceneGameObjects");
    s.sceneObjects->addComponent<CreateRandomNumScript>().setEnabled(false);
    GameObject& holder = engine->createObject("CarBodiesChange");
    // Switched off before the component is added, so that the fields below are filled in by the
    // time the build runs; the build waits for buildMyCar to switch the object on.
    holder.setActive(false);
    s.builder = &holder.addComponent<CarsBodiesChangeScript>();
    s.builder->placeOfMyCarObject = s.place;
    s.builder->brakeManager = s.brakes;
    s.builder->theSceneGameObjects = s.sceneObjects;
    s.builder->myCarTemplates = carTemplates(CarRole::MyCar);
    return s;
  }
  // Gives null when no car was built, so callers assert on the result before reading it.
  GameObject* buildMyCar(Scene& s) {
    s.builder->gameObject().setActive(true);
    frames(1);  // creation step, then the removals at the end of the frame
    return s.builder->myCar.get();
  }
  // Names of the children still switched on, in child order, so a variant counts as gone whether
  // it was removed or only hidden. A null group gives an empty list, and the group's own active
  // state is not looked at.
  static std::vector<std::string> survivors(const GameObject* group) {
    std::vector<std::string> out;
    if (group)
      for (GameObject* c : group->children())
        if (c->activeSelf()) out.push_back(c->name());
    return out;
  }
  // Child 0 holds the lights, child 1 the bullbars, and child 2, when there is one, the extra
  // part. The path is followed without null checks, so the car must have been built.
  static GameObject* holder(GameObject& car) { return car.child(kVisualBody)->child(kAttachments); }
};

// One row of raw stored numbers with the names that must remain. Lights and bullbars count from 1,
// with 0 meaning none, so light 4 keeps Light3; tires count from 0, so tire 3 keeps Tire3. The
// extra part shows only for a stored 1.
struct DressCase {
  const char* what;
  int light, tire, bullbar, others;
  std::vector<std::string> lights, tires, bullbars;
  bool extra;
};

class Dressing : public BodyAssembly, public ::testing::WithParamInterface<DressCase> {};

TEST_P(Dressing, KeepsOnlyTheChosenVariants) {
  const DressCase& c = GetParam();
  Prefs::setInt(keys::SelectedLight, c.light);
  Prefs::setInt(keys::SelectedTire, c.tire);
  Prefs::setInt(keys::SelectedBullbar, c.bullbar);
  Prefs::setInt(keys::SelectedOthers, c.others);
  Scene s = myCarScene();
  GameObject* car = buildMyCar(s);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(survivors(holder(*car)->child(0)), c.lights);
  EXPECT_EQ(survivors(holder(*car)->child(1)), c.bullbars);
  // The count is tested first, so child 2 is read only when it exists; a missing extra and a
  // hidden one both count as absent.
  EXPECT_EQ(holder(*car)->childCount() == 3 && holder(*car)->child(2)->activeSelf(), c.extra);
  for (int w = kFirstWheel; w < kFirstWheel + 4; ++w)
    EXPECT_EQ(survivors(car->child(kVisualBody)->child(w)), c.tires) << "wheel " << w;
}

INSTANTIATE_TEST_SUITE_P(
    StoredChoices, Dressing,
    ::testing::Values(DressCase{"nothing stored", 0, 0, 0, 0, {}, {"Tire0"}, {}, false},
                      DressCase{"light 8 is variant 7", 8, 0, 0, 0, {"Light7"}, {"Tire0"}, {}, false},
                      DressCase{"light 9 is none", 9, 0, 0, 0, {}, {"Tire0"}, {}, false},
                      DressCase{"light 1, bullbar 1", 1, 3, 1, 1, {"Light0"}, {"Tire3"}, {"Bullbar0"}, true},
                      DressCase{"last tire and bullbar", 4, 5, 5, 1, {"Light3"}, {"Tire5"}, {"Bullbar4"}, true},
                      DressCase{"out of range", -1, 6, 6, 2, {}, {}, {}, false},
                      // A hand-edited store: no arithmetic on the raw value may overflow.
                      DressCase{"lowest int", INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, {}, {}, {}, false},
                      DressCase{"highest int", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, {}, {}, {}, false}),
    [](const ::testing::TestParamInfo<DressCase>& p) {
      // GoogleTest does not accept spaces or commas in a case name, so "light 8 is variant 7"
      // becomes light_8_is_variant_7. Labels must still differ after this, as case names have to
      // be unique.
      std::string n = p.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(BodyAssembly, NothingStoredGivesABuggyAtMyPlaceAndShowsTheBrakes) {
  Scene s = myCarScene();
  GameObject* car = buildMyCar(s);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "MyCar_Buggy");
  // My car copies the pose of its place but stands at the root of the scene, not under it.
  EXPECT_EQ(car->parent(), nullptr);
  EXPECT_NEAR(glm::length(car->transform().position() - glm::vec3(10, 1, -5)), 0.0f, 1e-4f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_TRUE(s.brakes->activeSelf());
  EXPECT_TRUE(s.sceneObjects->getComponent<CreateRandomNumScript>()->enabled());
}

// A stored choice that names no car (a damaged or hand-edited store) races the
// Buggy: a race without my car would never end.
TEST_F(BodyAssembly, ASelectedCarOutOfRangeRacesTheBuggy) {
  for (int bad : {kCarModelCount, 99, -1}) {
    SCOPED_TRACE(bad);
    // The old engine is gone before the next is built, and each bad value gets an empty scene, so
    // the tag count at the end sees this round's car alone.
    engine.reset();
    engine = std::make_unique<Engine>();
    Prefs::setInt(keys::SelectedCar, bad);
    Scene s = myCarScene();
    GameObject* car = buildMyCar(s);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "MyCar_Buggy");
    EXPECT_TRUE(s.brakes->activeSelf());
    EXPECT_EQ(engine->findAllWithTag("MyCarTag").size(), 1u);
  }
}

TEST_F(BodyAssembly, SoundOffMutesTheBodyAFrameLaterAndLeavesItOnOtherwise) {
  for (bool soundOn : {false, true}) {
    Countdown::isSoundOn = soundOn;
    Scene s = myCarScene();
    GameObject* car = buildMyCar(s);
    ASSERT_NE(car, nullptr);
    auto sources = car->getComponents<AudioSource>();
    // Without this check a car with no sources would pass both loops below untested.
    ASSERT_FALSE(sources.empty());
    for (auto* a : sources) EXPECT_TRUE(a->enabled()) << "muted before 0.01 s";
    frames(1);
    for (auto* a : sources) EXPECT_EQ(a->enabled(), soundOn);
    // The wheel hubs are muted by the release (they carry their own sources);
    // the body's sequence leaves them alone.
    for (GameObject* hub : car->child(kWheelHubs)->children())
      EXPECT_TRUE(hub->getComponent<AudioSource>()->enabled());
    // Clears this round's car away before the next round builds its own.
    engine->destroy(*car);
    frames(1);
  }
}

class EnemyBodies : public BodyAssembly {
 protected:
  // Wired while inactive, like my car's builder; the caller switches it on after setting the drawn
  // numbers. The object's name decides which of those numbers it reads.
  EnemyCarsBodiesScript& place(const std::string& name, WaypointCircuit* circuit = nullptr) {
    GameObject& p = engine->createObject(name);
    p.transform().setPosition({-4, 0.5f, 8});
    p.setActive(false);
    auto& script = p.addComponent<EnemyCarsBodiesScript>();
    script.enemyCarTemplates = carTemplates(CarRole::Enemy);
    script.WayProgressObject = circuit;
    return script;
  }
};

TEST_F(EnemyBodies, EachPlaceTakesTheModelDrawnForItsName) {
  CreateRandomNumScript::num1 = 4;
  CreateRandomNumScript::num2 = 2;
  CreateRandomNumScript::num3 = kCarModelCount;  // out of range: no car
  auto& circuit = engine->createObject("Circuit").addComponent<WaypointCircuit>();
  auto& p1 = place("Enemy1CarsPlaceObject", &circuit);
  auto& p2 = place("Enemy2CarsPlaceObject", &circuit);
  auto& p3 = place("Enemy3CarsPlaceObject", &circuit);
  auto& other = place("SomewhereElse", &circuit);
  for (auto* p : {&p1, &p2, &p3, &other}) p->gameObject().setActive(true);
  frames(1);

  ASSERT_TRUE(p1.enemyCar.alive());
  EXPECT_EQ(p1.enemyCar->name(), "EnemyCar_HCoupe");
  EXPECT_EQ(p2.enemyCar->name(), "EnemyCar_Pickup");
  EXPECT_FALSE(p3.enemyCar.alive());
  EXPECT_EQ(other.enemyCar->name(), "EnemyCar_Buggy");  // unknown name keeps model 0
  GameObject* car = p2.enemyCar.get();
  // Unlike my car, an enemy stays a child of its place.
  EXPECT_EQ(car->parent(), &p2.gameObject());
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_NEAR(glm::length(car->transform().position() - glm::vec3(-4, 0.5f, 8)), 0.0f, 1e-4f);
  EXPECT_EQ(car->getComponent<WaypointProgressTracker>()->circuit.get(), &circuit);
}

TEST_F(EnemyBodies, RandomDressingShowsAtMostOneOfEachAndOneTireSet) {
  for (int i = 0; i < 12; ++i) {
    // Steps through the models in turn from 0, while the dressing is left to chance. Earlier cars
    // stay in the scene, so each round reads its car through its own place.
    CreateRandomNumScript::num1 = i % kCarModelCount;
    auto& p = place("Enemy1CarsPlaceObject");
    p.gameObject().setActive(true);
    frames(1);
    GameObject* car = p.enemyCar.get();
    ASSERT_NE(car, nullptr);
    EXPECT_LE(survivors(holder(*car)->child(0)).size(), 1u);
    EXPECT_LE(survivors(holder(*car)->child(1)).size(), 1u);
    const auto tires = survivors(car->child(kVisualBody)->child(kFirstWheel));
    // Lights and bullbars may be missing altogether, but a car must have exactly one tire set. The
    // first wheel's set is then the measure for the other three, which catches tires drawn
    // separately for each wheel.
    ASSERT_EQ(tires.size(), 1u);
    for (int w = kFirstWheel + 1; w < kFirstWheel + 4; ++w)
      EXPECT_EQ(survivors(car->child(kVisualBody)->child(w)), tires);
  }
}

}  // namespace
}  // namespace bl
