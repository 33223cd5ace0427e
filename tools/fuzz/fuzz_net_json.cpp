// Fuzz target: the JSON answers from the network (the ads switch, the house-ads
// manifest) and the readers the game uses on them, on any bytes.
#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "ads/get_admin_flag_server_script.h"
#include "platform/adsdk/house_creative.h"
#include "platform/core/json_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bl::Log::setQuiet(true);  // every bad input is logged; millions of lines say nothing
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto doc = bl::parseJson(text)) {
    for (const char* key : {"show_ads", "creatives", "url", "id", "w", ""}) {
      bl::jsonBool(*doc, key);
      bl::jsonString(*doc, key);
      bl::jsonNumber(*doc, key);
      bl::jsonInt(*doc, key);
      bl::jsonArray(*doc, key);
      bl::jsonObject(*doc, key);
    }
  }
  bl::readSwitchAnswer(text);
  bl::parseHouseManifest(text);
  bl::parseHexColor(text);
  return 0;
}
