/*
 * Turns the text of a house-ad manifest into a list of checked creatives and picks among them by
 * format. parseHouseManifest() reads the document and hands each entry to readCreative(), which
 * either refuses it with a reason or returns it with its optional parts defaulted. A bad entry
 * costs only itself, while a list that leaves nothing usable is refused whole. The functions share
 * no state, and pick() works on the finished manifest alone.
 */
#include "platform/adsdk/house_creative.h"

#include <cctype>
#include <set>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/core/json_read.h"

namespace bl {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Texts of a creative are drawn on screen; bound them so a runaway manifest
// cannot fill it.
constexpr size_t kMaxTextBytes = 400;

// On refusal the reason is left in `why`; the comma expressions assign it first and then yield
// std::nullopt as the result.
std::optional<HouseCreative> readCreative(const nlohmann::json& c, std::string_view inGameScheme,
                                         std::string& why) {
  HouseCreative out;
  auto id = jsonString(c, "id");
  auto headline = jsonString(c, "headline");
  const nlohmann::json* formats = jsonArray(c, "formats");
  if (!id || id->empty()) return why = "no id", std::nullopt;
  if (!headline || headline->empty()) return why = *id + ": no headline", std::nullopt;
  if (!formats) return why = *id + ": no formats", std::nullopt;
  out.id = *id;
  // Entries that are not text or name another format are passed over, so they do no harm beside a
  // known one.
  for (const auto& f : *formats) {
    if (!f.is_string()) continue;
    if (f.get<std::string>() == "banner") out.banner = true;
    if (f.get<std::string>() == "interstitial") out.interstitial = true;
  }
  if (!out.banner && !out.interstitial) return why = *id + ": no known format", std::nullopt;
  out.headline = headline->substr(0, kMaxTextBytes);
  out.body = jsonString(c, "body", "").substr(0, kMaxTextBytes);
  out.bannerText = jsonString(c, "bannerText", "").substr(0, 120);
  out.action = jsonString(c, "action", "").substr(0, 40);
  out.icon = jsonString(c, "icon", "").substr(0, 40);
  out.link = jsonString(c, "link", "");
  // Only the link is lost here; the creative stays usable and a tap on it does nothing.
  if (!out.link.empty() && httpScheme(out.link).empty() && !isInGameLink(out.link, inGameScheme)) {
    logWarning("house ads: ", out.id, ": link dropped (only http, https and the game's own places)");
    out.link.clear();
  }
  struct ColorField {
    const char* key;
    glm::vec4* into;
  } colors[] = {{"background", &out.background}, {"accent", &out.accent}, {"text", &out.text}};
  for (const ColorField& f : colors) {
    auto text = jsonString(c, f.key);
    if (!text) continue;
    if (auto color = parseHexColor(*text))
      *f.into = *color;
    else
      logWarning("house ads: ", out.id, ": ", f.key, " is not a colour; default kept");
  }
  return out;
}

}  // namespace

std::optional<glm::vec4> parseHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  glm::vec4 c{0, 0, 0, 1};
  // Pair i sits at characters 1+2i and 2+2i. Seven characters give i = 0..2 and alpha keeps its 1;
  // nine give i = 0..3. "#ff8000" reads 255, 128, 0 and becomes 1, 0.502, 0.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int hi = hexDigit(text[1 + i * 2]), lo = hexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return c;
}

const HouseCreative* HouseManifest::pick(AdFormat format, size_t n) const {
  std::vector<const HouseCreative*> fitting;
  for (const auto& c : creatives)
    if (c.fits(format)) fitting.push_back(&c);
  // The empty check also keeps the modulo from dividing by zero. With three fitting creatives n =
  // 4 gives index 1. The pointer leads into `creatives`, so it holds only while that vector is
  // unchanged.
  return fitting.empty() ? nullptr : fitting[n % fitting.size()];
}

bool isInGameLink(std::string_view link, std::string_view scheme) {
  // The 3 is the length of "://"; this check keeps the indexing and the substr below in range.
  if (scheme.empty() || link.size() < scheme.size() + 3) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(link[i])) != std::tolower(static_cast<unsigned char>(scheme[i])))
      return false;
  return link.substr(scheme.size(), 3) == "://";
}

ManifestParse parseHouseManifest(std::string_view text, std::string_view inGameScheme) {
  ManifestParse out;
  auto doc = parseJsonObject(text);
  if (!doc) return {std::nullopt, "the manifest is not a JSON object"};
  const nlohmann::json* list = jsonArray(*doc, "creatives");
  if (!list) return {std::nullopt, "the manifest has no \"creatives\" list"};
  HouseManifest manifest;
  std::set<std::string> ids;
  for (const auto& entry : *list) {
    std::string why = "not an object";
    std::optional<HouseCreative> c = entry.is_object() ? readCreative(entry, inGameScheme, why) : std::nullopt;
    // The first creative read under an id wins. A refused entry never claims its id, so a later
    // good one may use it.
    if (c && !ids.insert(c->id).second) c.reset(), why = "duplicate id";
    if (!c) {
      logWarning("house ads: creative skipped (", why, ")");
      continue;
    }
    manifest.creatives.push_back(std::move(*c));
  }
  if (manifest.creatives.empty()) return {std::nullopt, "the manifest lists no usable creative"};
  out.manifest = std::move(manifest);
  return out;
}

}  // namespace bl
