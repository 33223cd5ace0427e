#pragma once
/// Pieces every ground scene shares: the placing of the race objects from a
/// built ground.
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "race/race_objects.h"
#include "scenes/ground/ground_layout.h"

namespace bl {

struct RaceHud;

/// Places the race's objects (checkpoints, finish cube, rankings, clock, gates,
/// tracker) for `ground`, wired to the HUD labels and the body builders.
RaceObjects placeRaceObjects(Engine& engine, const GroundLayout& ground,
                             GameObject& myCarBuilder, GameObject* const enemyPlaces[3],
                             const RaceHud& hud, GameObject* finishCamera,
                             GameObject* levelMusic);

}  // namespace bl
