#pragma once
/// Addresses the front end uses, fixed at build time (CMake cache variables
/// BL_CONTACT_ADDRESS and BL_PRIVACY_URL) and overridable at run time through the
/// environment (BRISKLANE_CONTACT_ADDRESS, BRISKLANE_PRIVACY_URL), so tests can
/// point the privacy page at a loopback server.
#include <string>

namespace bl::frontend_config {

/// Where the contact screen's mail goes.
std::string contactAddress();
/// The privacy page, an https URL whose path is "/brisklane/index.html".
std::string privacyPageUrl();

}  // namespace bl::frontend_config
