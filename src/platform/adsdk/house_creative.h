#pragma once
/// House-ad creatives and the manifest that lists them.
///
/// Manifest (JSON, UTF-8):
///   { "creatives": [ {
///       "id": "spring-ground",              required, unique text
///       "formats": ["banner", "interstitial"],  required, at least one of the two
///       "headline": "...",                  required
///       "body": "...",                      optional: the interstitial's text
///       "bannerText": "...",                optional: one short line under a banner's headline
///       "action": "Race now",               optional: the call-to-action button
///       "link": "https://...",              optional: opened on a tap: http or https
///                                           (the URI opener), or the game's own
///                                           scheme ("<scheme>://place") when the
///                                           SDK is given one (the game opens it)
///       "icon": "name",                     optional: an icon of the UI's registry
///       "background": "#1b3a5c", "accent": "#ffb703", "text": "#ffffff"  optional
///   } ] }
/// A creative missing a required member, or with a malformed one, is skipped with
/// a log line; a manifest with no usable creative is refused as a whole.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

enum class AdFormat { Banner, Interstitial };

struct HouseCreative {
  std::string id;
  bool banner = false;
  bool interstitial = false;
  std::string headline;
  std::string body;
  std::string bannerText;
  std::string action;
  std::string link;  ///< empty: a tap does nothing
  std::string icon;  ///< empty: no art
  glm::vec4 background{0.11f, 0.23f, 0.36f, 1.0f};
  glm::vec4 accent{1.0f, 0.72f, 0.01f, 1.0f};
  glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};

  bool fits(AdFormat format) const { return format == AdFormat::Banner ? banner : interstitial; }
};

struct HouseManifest {
  std::vector<HouseCreative> creatives;
  /// The n-th creative of this format, wrapping round; nullptr when none fits.
  const HouseCreative* pick(AdFormat format, size_t n) const;
};

struct ManifestParse {
  std::optional<HouseManifest> manifest;  ///< empty when the text was refused
  std::string error;                      ///< why it was refused
};

/// Reads a manifest from text (never throws). Links in `inGameScheme` (when
/// given) are kept beside http and https ones; any other link is dropped.
ManifestParse parseHouseManifest(std::string_view text, std::string_view inGameScheme = {});
/// Whether `link` is "<scheme>://..." (the scheme compared without case); false
/// for an empty scheme.
bool isInGameLink(std::string_view link, std::string_view scheme);
/// "#rrggbb" or "#rrggbbaa" as RGBA 0..1.
std::optional<glm::vec4> parseHexColor(std::string_view text);

}  // namespace bl
