#include "ads/ads_report.h"

#include "ads/get_admin_flag_server_script.h"
#include "platform/adsdk/house_ads_sdk.h"
#include "platform/core/log.h"
#include "platform/core/run_report.h"

namespace bl {

namespace {

// Texts that came from outside (error texts, creative ids) may hold any bytes;
// the report is UTF-8 JSON, so they go in escaped, and short.
std::string printable(const std::string& text) { return escapeControls(text.substr(0, 200)); }

nlohmann::json adsSection() {
  nlohmann::json section = nlohmann::json::object();
  section["flag"] = GetAdminFlagServerScript::FlagToShowAd;
  nlohmann::json story = nlohmann::json::array();
  for (const auto& e : GetAdminFlagServerScript::history())
    story.push_back({{"time", e.time}, {"what", e.what}, {"flag", e.flag}, {"detail", printable(e.detail)}});
  section["switch"] = std::move(story);
  nlohmann::json calls = nlohmann::json::array();
  if (HouseAdsSdk* sdk = HouseAdsSdk::installed())
    for (const AdCall& c : sdk->calls())
      calls.push_back({{"time", c.time},
                       {"what", c.what},
                       {"target", printable(c.target)},
                       {"detail", printable(c.detail)}});
  section["sdk"] = std::move(calls);
  return section;
}

}  // namespace

void registerAdsReportSection() { RunReport::addSection("ads", adsSection); }

}  // namespace bl
