#pragma once
/// Builders of the small menu screens (the main menu has its own file).
namespace bl {

class Engine;

/// Build index 1: the privacy policy, fetched over HTTPS into a scrolling text view.
void buildPrivacyScene(Engine& engine);
/// Build index 2: the contact mail (subject, message, send).
void buildContactScene(Engine& engine);
/// Build index 3: sound, music, steering and tilt sensitivity.
void buildSettingsScene(Engine& engine);
/// Build index 4: the game-mode screen (tournament, single race, pick a ground).
void buildGameModeScene(Engine& engine);
/// Build index 6: the ground-choice screen, the four ground buttons.
void buildGroundChoiceScene(Engine& engine);

}  // namespace bl
