#pragma once
/// Pieces every ground scene shares: race car templates (the garage's car plus
/// what a race needs on it) and the placing of the race objects from a built
/// ground.
#include "cars/car_template.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "race/race_objects.h"
#include "scenes/cars/car_templates.h"
#include "scenes/ground/ground_layout.h"

namespace bl {

class CarsBodiesChangeScript;
class EnemyCarsBodiesScript;
struct RaceHud;

/// A car template for races: the car of `modelIndex` with its car-side lap
/// counter and a small solid core collider on the body object itself, which the
/// checkpoint cubes and rankings recognise by the body's tag. The core lies
/// inside the body's own boxes, so it never touches anything first.
CarTemplate raceCarTemplate(int modelIndex, CarRole role);
/// Sets the five race templates of my car's builder and of an enemy place.
void fillRaceTemplates(CarsBodiesChangeScript& myCarBuilder);
void fillRaceTemplates(EnemyCarsBodiesScript& enemyPlace);

/// Places the race's objects (checkpoints, finish cube, rankings, clock, gates,
/// tracker) for `ground`, wired to the HUD labels and the body builders.
RaceObjects placeRaceObjects(Engine& engine, const GroundLayout& ground,
                             GameObject& myCarBuilder, GameObject* const enemyPlaces[3],
                             const RaceHud& hud, GameObject* finishCamera,
                             GameObject* levelMusic);

}  // namespace bl
