#pragma once
/// The garage's attachment icons (one per attachment type, and "off" for none),
/// drawn in the variant's colour on each attachment image. registerGameIcons()
/// registers them with the rest.
namespace bl::icons {

inline constexpr const char* Lamp = "lamp";
inline constexpr const char* Tire = "tire";
inline constexpr const char* Bullbar = "bullbar";
inline constexpr const char* Wing = "wing";
inline constexpr const char* Off = "off";

void registerGarageIcons();

}  // namespace bl::icons
