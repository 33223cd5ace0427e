#pragma once
/// The layout every car template keeps: the child index of each part, so a
/// behaviour finds a car's parts by name rather than by a bare number. The car
/// templates (scenes/cars/car_templates.cpp) build in this order and check it.
///
///   root / 1 wheel hubs (audio sources)
///   root / 5 visual body / 8..11 wheels / 0..5 tire variants
///   root / 5 visual body / 12 attachment holder / 0 lights (8) | 1 bullbars (5) | 2 extra
///   root / 6 ramming sphere (inactive)
///   root / 7 finish-hidden group / 0 marker / 0 arrow (hidden at the finish)
///
/// Once dressed, the rigid renderers under the visual body are merged into one
/// a material (cars/car_body_merge.h): only the wheels may move or be toggled
/// under it after that.
namespace bl::carlayout {

inline constexpr int kWheelHubs = 1;     ///< root child: wheel hubs with audio sources
inline constexpr int kVisualBody = 5;    ///< root child: the visible body
inline constexpr int kRamSphere = 6;     ///< root child: the ramming sphere, inactive
inline constexpr int kFinishHidden = 7;  ///< root child: its child 0's child 0 hides at the finish
inline constexpr int kFirstWheel = 8;    ///< visual body children 8..11: the wheels
inline constexpr int kWheelCount = 4;
inline constexpr int kAttachments = 12;     ///< visual body child: the attachment holder
inline constexpr int kLights = 0;           ///< attachment holder child: the lights group
inline constexpr int kBullbars = 1;         ///< attachment holder child: the bullbars group
inline constexpr int kExtra = 2;            ///< attachment holder child: the extra part
inline constexpr int kTireVariants = 6;     ///< tire variants on each wheel
inline constexpr int kLightVariants = 8;    ///< children of the lights group
inline constexpr int kBullbarVariants = 5;  ///< children of the bullbars group

}  // namespace bl::carlayout
