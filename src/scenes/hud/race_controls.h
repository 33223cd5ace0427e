#pragma once
/// The race screen's help for a newcomer and its keys: the controls card (on the
/// pause panel, which race_hud.cpp builds with it) and, before a player's first
/// race, over the start; Escape/P to
/// pause; brake and back from keys and pad; the steering buttons when the
/// settings ask for them; captions on the car's buttons; the "FINISH" banner.
namespace bl {

struct RaceHud;
struct CarHud;
class ClickEventsScript;
class GameObject;

/// Adds all of the above to a built race HUD; `clicks` is the scene's pause
/// handler. Call once the pause is wired.
void addRaceControls(const RaceHud& hud, const CarHud& car, ClickEventsScript& clicks);

/// A card listing the controls (keyboard, pad and touch), under `parent` at
/// the reference-px centre offset `at`.
GameObject& buildControlsCard(GameObject& parent, float atX, float atY);

}  // namespace bl
