#pragma once
/// The art of the game's house ads: icons registered by name with the UI's icon
/// registry, named by the creatives in data/ads/house_ads.json.
namespace bl {

inline constexpr const char* kAdIconCar = "adCar";
inline constexpr const char* kAdIconGround = "adGround";
inline constexpr const char* kAdIconTrophy = "adTrophy";

void registerHouseAdIcons();

}  // namespace bl
