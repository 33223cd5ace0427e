#pragma once
/// The "Quit Brisklane?" question (Yes / No) over a whole screen, shared by the
/// main menu and the race's pause panel.
namespace bl {

class GameObject;
class QuitQuestion;

/// Builds the question as the last child of `parent` (so it lies over the rest
/// of it), hidden until asked. The caller sets its `clicks`, which quit the app.
QuitQuestion& buildQuitQuestion(GameObject& parent);

}  // namespace bl
