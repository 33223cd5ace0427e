/*
 * Picks each address anew at every call: the environment variable if it has text, otherwise the
 * value compiled in.
 */
#include "frontend/frontend_config.h"

#include <cstdlib>

#ifndef BL_CONTACT_ADDRESS
#define BL_CONTACT_ADDRESS "support@brisklane.example"
#endif
#ifndef BL_PRIVACY_URL
#define BL_PRIVACY_URL "https://brisklane.example/brisklane/index.html"
#endif

namespace bl::frontend_config {

namespace {
std::string fromEnvironment(const char* name, const char* fallback) {
  // getenv gives null for an unset variable; one set to nothing also falls through to the
  // fallback.
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string(fallback);
}
}  // namespace

std::string contactAddress() { return fromEnvironment("BRISKLANE_CONTACT_ADDRESS", BL_CONTACT_ADDRESS); }
std::string privacyPageUrl() { return fromEnvironment("BRISKLANE_PRIVACY_URL", BL_PRIVACY_URL); }

}  // namespace bl::frontend_config
