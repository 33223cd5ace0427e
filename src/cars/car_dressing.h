#pragma once
/// Dressing a car body with its tires, lights, bullbar and extra part, by the
/// layout every car template keeps (child indices):
///   root / 5 visual body / 8..11 wheels / 0..5 tire variants
///   root / 5 visual body / 12 attachment holder / 0 lights (8) | 1 bullbars (5) | 2 extra
/// Kept variants are switched on, the rest are removed (at the end of the frame,
/// so the indices stay valid while the groups are walked).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

/// Child indices of the car layout.
namespace carlayout {
inline constexpr int kWheelHubs = 1;      ///< root child: wheel hubs with audio sources
inline constexpr int kVisualBody = 5;     ///< root child: the visible body
inline constexpr int kRamSphere = 6;      ///< root child: the ramming sphere, inactive
inline constexpr int kFinishHidden = 7;   ///< root child: 7 / 0 / 0 hidden at the finish
inline constexpr int kFirstWheel = 8;     ///< visual body children 8..11: the wheels
inline constexpr int kAttachments = 12;   ///< visual body child: the attachment holder
inline constexpr int kTireVariants = 6;   ///< tire variants on each wheel
inline constexpr int kLightVariants = 8;  ///< children of the lights group
inline constexpr int kBullbarVariants = 5;  ///< children of the bullbars group
}  // namespace carlayout

/// Selection values as stored: light 0 none / 1..8 variant v-1; tire 0..5;
/// bullbar 0 none / 1..5 variant v-1; others 1 fitted. Out of range shows none.
struct CarDressing {
  int light = 0;
  int tire = 0;
  int bullbar = 0;
  int others = 0;
};

/// Applies `d` to a car body built from a template. Missing groups are skipped
/// with a log line; nothing is thrown.
void dressCarBody(GameObject& body, const CarDressing& d);

/// Timed sequence: 0.01 s later, with race sound off, switches off every audio
/// source on the body object itself (not its children).
Sequence checkDisableAudios(Ref<GameObject> body);

}  // namespace bl
