// The car catalogue is the one list of cars: each of its rows stands in the
// garage under its own key, name and price, with the very body the race
// builds, and races as my car and as an enemy. A reader that kept a list of
// its own (a template array filled by hand, a garage table of five) would
// put a wrong car at some index here. The enemies' random models are held to
// the catalogue by tests/racestart/enemy_draw_test.cpp.
#include <string>

#include "cars/car_catalogue.h"
#include "cars/cars_bodies_change_script.h"
#include "cars/create_random_num_script.h"
#include "cars/enemy_cars_bodies_script.h"
#include "cars/car_layout.h"
#include "garage/garage_car_dressing.h"
#include "garage_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/cars/car_templates.h"

namespace bl::test {
namespace {

class CatalogueReaders : public GarageTest {
 protected:
  // My car as the race builds it from the stored choice.
  GameObject* raceMyCar(int model) {
    Prefs::setInt(keys::SelectedCar, model);
    GameObject& holder = engine->createObject("CarBodiesChange");
    holder.setActive(false);
    auto& builder = holder.addComponent<CarsBodiesChangeScript>();
    builder.myCarTemplates = carTemplates(CarRole::MyCar);
    holder.setActive(true);
    frames(1);
    return builder.myCar.get();
  }
  // The first enemy as the race builds it from the drawn model.
  GameObject* raceEnemy(int model) {
    CreateRandomNumScript::num1 = model;
    GameObject& place = engine->createObject("Enemy1CarsPlaceObject");
    place.setActive(false);
    auto& builder = place.addComponent<EnemyCarsBodiesScript>();
    builder.enemyCarTemplates = carTemplates(CarRole::Enemy);
    place.setActive(true);
    frames(1);
    return builder.enemyCar.get();
  }
  static const Mesh* firstBodyPart(GameObject& bodyGroup) {
    return bodyGroup.child(0)->getComponent<MeshRenderer>()->mesh.get();
  }
};

TEST_F(CatalogueReaders, EveryModelStandsInTheGarageAndRacesAsMineAndAsAnEnemy) {
  open();
  GameObject* garageCars = stuff->ParentOfAllCars.get();
  ASSERT_NE(garageCars, nullptr);
  ASSERT_EQ(garageCars->childCount(), kCarModelCount);
  ASSERT_EQ(choose->carObjects.size(), static_cast<size_t>(kCarModelCount));
  const GarageShowcase& showcase = behaviour<GarageShowcase>();

  for (int m = 0; m < kCarModelCount; ++m) {
    const CarModel& model = carModel(m);
    SCOPED_TRACE(model.name);
    GameObject& shown = *garageCars->child(m);
    EXPECT_EQ(shown.name(), model.ownershipKey);
    EXPECT_EQ(choose->carObjects[static_cast<size_t>(m)].get(), &shown);
    EXPECT_EQ(choose->carValues[static_cast<size_t>(m)], model.price);
    EXPECT_EQ(stuff->carNames[static_cast<size_t>(m)], model.ownershipKey);
    EXPECT_EQ(showcase.displayNames[static_cast<size_t>(m)], model.name);

    GameObject& template_ = buildCarTemplate(m, CarRole::Enemy);
    EXPECT_EQ(firstBodyPart(*shown.child(garagelayout::kBody)),
              firstBodyPart(*template_.child(carlayout::kVisualBody)))
        << "the garage shows another body than the race builds";
    engine->destroy(template_);

    GameObject* mine = raceMyCar(m);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name(), std::string("MyCar_") + model.name);
    EXPECT_FLOAT_EQ(mine->getComponent<Rigidbody>()->mass(), model.tuning.mass);

    GameObject* enemy = raceEnemy(m);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->name(), std::string("EnemyCar_") + model.name);
    EXPECT_FLOAT_EQ(enemy->getComponent<Rigidbody>()->mass(), model.tuning.mass);
  }
}

// The ownership keys are store keys: a player's bought cars are kept under
// them, so they never change, whatever else the catalogue's rows do.
TEST_F(CatalogueReaders, OwnershipKeysStayAsStored) {
  for (int m = 0; m < 5; ++m) EXPECT_STREQ(carModel(m).ownershipKey, kCarKeys[m]);
}

}  // namespace
}  // namespace bl::test
