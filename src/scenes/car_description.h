#pragma once
/// What the run report says about one race car: name, tag, model index and the
/// attachments it wears, read back from the dressed body.
#include <nlohmann/json.hpp>

namespace bl {

class GameObject;

/// {name, tag, model, attachments{light, tire, bullbar, others}} in the stored
/// selection scale (light 0 none / 1..8, tire 0..5 or -1 none, bullbar 0 none /
/// 1..5, others 0/1). model is -1 when it cannot be told.
nlohmann::json describeCar(const GameObject& car);

}  // namespace bl
