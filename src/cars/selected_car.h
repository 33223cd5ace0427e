#pragma once
/// The car the player chose, as every race reads it.
namespace bl {

/// The stored "selected_car" when it names a model (0..kCarModelCount-1), else
/// 0, the Buggy everybody owns: a race always has my car, and so it can end.
int selectedCarModel();

}  // namespace bl
