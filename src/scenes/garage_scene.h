#pragma once
/// The car-choice screen, the garage ("ChooseCarScene", build index 5): the cars
/// of the catalogue on a turntable, their purchase, the attachment rows and the
/// start button.
namespace bl {

class Engine;

void buildGarageScene(Engine& engine);

}  // namespace bl
