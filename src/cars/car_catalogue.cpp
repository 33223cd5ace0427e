/*
 * Holds one fixed table of car models, each with its name, ownership key, price and driving
 * set-up, and hands out read-only references into it. A model is known by its row number, so the
 * order of the rows is part of the data. Every look-up goes through the same clamp: carTuning
 * calls carModel, which calls clampCarModel before it touches the table. No index can therefore
 * read outside the table, but a wrong one quietly yields a real car instead of an error. The table
 * is const and lives as long as the program, so callers may keep the references.
 */
#include "cars/car_catalogue.h"

#include <algorithm>
#include <array>

namespace bl {

namespace {
// Rows run from cheapest to dearest, and moving one changes which car an index means. Top speed
// climbs with price, and so does torque for each unit of mass: 2600 / 1200 is about 2.17 for the
// Buggy, 3800 / 1650 about 2.30 for the Pickup and 3600 / 1450 about 2.48 for the HCoupe. Raising
// a mass alone therefore makes that car duller and can upset this ladder. Spring rates follow mass
// too, at about 25 to 26 per unit, so change the two together. The named fields must stay in their
// declared order, or the initialisers do not compile.
const std::array<CarModel, kCarModelCount>
    kModels =
        perCarModel<CarModel>(
            {
                // Buggy: light and nimble, the slowest top end.
                {.name = "Buggy",
                 .ownershipKey = "Buggy_v1",
                 .price = 0,
                 .tuning =
                     {
                         .mass = 1200.0f,
                         .torque = 2600.0f,
                         .reverseTorque = 700.0f,
                         .brakeTorque = 2500.0f,
                         .topSpeed = 172.0f,
                         .maxSteerAngle = 30.0f,
                         .grip = 1.05f,
                         .forwardGrip = 1.0f,
                         .steerHelper = 0.6f,
                         .tractionControl = 0.5f,
                         .slipLimit = 0.4f,
                         .downforce = 110.0f,
                         .drive = CarDriveType::FourWheelDrive,
                         .centreOfMass = {0.0f, 0.38f, 0.0f},
                         .spring = 30000.0f,
                         .damper = 3600.0f,
                         .suspensionDistance = 0.24f,
                     }},
                // LCoupe: quick and low, a little twitchy.
                {.name = "LCoupe",
                 .ownershipKey = "LCoupe_v1",
                 .price = 10000,
                 .tuning =
                     {
                         .mass = 1300.0f,
                         .torque = 2900.0f,
                         .reverseTorque = 700.0f,
                         .brakeTorque = 2800.0f,
                         .topSpeed = 176.0f,
                         .maxSteerAngle = 27.0f,
                         .grip = 1.1f,
                         .forwardGrip = 1.0f,
                         .steerHelper = 0.62f,
                         .tractionControl = 0.5f,
                         .slipLimit = 0.4f,
                         .downforce = 120.0f,
                         .drive = CarDriveType::FourWheelDrive,
                         .centreOfMass = {0.0f, 0.32f, 0.0f},
                         .spring = 34000.0f,
                         .damper = 4000.0f,
                         .suspensionDistance = 0.18f,
                     }},
                // Pickup: heavy, high, shrugs off hits.
                {.name = "Pickup",
                 .ownershipKey = "Pickup_v1",
                 .price = 100000,
                 .tuning =
                     {
                         .mass = 1650.0f,
                         .torque = 3800.0f,
                         .reverseTorque = 900.0f,
                         .brakeTorque = 3500.0f,
                         .topSpeed = 190.0f,
                         .maxSteerAngle = 26.0f,
                         .grip = 1.1f,
                         .forwardGrip = 1.05f,
                         .steerHelper = 0.62f,
                         .tractionControl = 0.5f,
                         .slipLimit = 0.4f,
                         .downforce = 140.0f,
                         .drive = CarDriveType::FourWheelDrive,
                         .centreOfMass = {0.0f, 0.45f, 0.0f},
                         .spring = 42000.0f,
                         .damper = 5200.0f,
                         .suspensionDistance = 0.24f,
                     }},
                // Minibus: the heaviest, tall but with a low-slung weight.
                {.name = "Minibus",
                 .ownershipKey = "Minibus_v1",
                 .price = 250000,
                 .tuning =
                     {
                         .mass = 1800.0f,
                         .torque = 4200.0f,
                         .reverseTorque = 950.0f,
                         .brakeTorque = 3800.0f,
                         .topSpeed = 192.0f,
                         .maxSteerAngle = 25.0f,
                         .grip = 1.15f,
                         .forwardGrip = 1.05f,
                         .steerHelper = 0.64f,
                         .tractionControl = 0.5f,
                         .slipLimit = 0.4f,
                         .downforce = 150.0f,
                         .drive = CarDriveType::FourWheelDrive,
                         .centreOfMass = {0.0f, 0.42f, 0.0f},
                         .spring = 46000.0f,
                         .damper = 5600.0f,
                         .suspensionDistance = 0.2f,
                     }},
                // HCoupe: the fastest and grippiest.
                {.name = "HCoupe",
                 .ownershipKey = "HCoupe_v1",
                 .price = 500000,
                 .tuning =
                     {
                         .mass = 1450.0f,
                         .torque = 3600.0f,
                         .reverseTorque = 800.0f,
                         .brakeTorque = 3200.0f,
                         .topSpeed = 196.0f,
                         .maxSteerAngle = 27.0f,
                         .grip = 1.2f,
                         .forwardGrip = 1.05f,
                         .steerHelper = 0.66f,
                         .tractionControl = 0.5f,
                         .slipLimit = 0.4f,
                         .downforce = 140.0f,
                         .drive = CarDriveType::FourWheelDrive,
                         .centreOfMass = {0.0f, 0.3f, 0.0f},
                         .spring = 38000.0f,
                         .damper = 4500.0f,
                         .suspensionDistance = 0.17f,
                     }},
            });
}  // namespace

// Both ends are inclusive: -1 becomes 0, and with these five rows 7 becomes 4. The count must be
// at least 1, because std::clamp is undefined when its upper bound lies below its lower one.
int clampCarModel(int modelIndex) { return std::clamp(modelIndex, 0, kCarModelCount - 1); }

// The clamp has to come before the cast, since a negative int turned into size_t would be a huge
// index. A caller that must tell a bad index from a good one has to check it first: -1 returns the
// Buggy, price 0 and all.
const CarModel& carModel(int modelIndex) { return kModels[static_cast<size_t>(clampCarModel(modelIndex))]; }

// Inherits the clamp from carModel, so the tuning and the model entry for one index always belong
// to the same car.
const CarTuning& carTuning(int modelIndex) { return carModel(modelIndex).tuning; }

}  // namespace bl
