#pragma once
/// Opening a mail or web page in the device's own app.
#include <string>
#include <string_view>

namespace bl {

/// Hands the URI to the system (SDL_OpenURL; never a shell). Only the schemes
/// "mailto:", "https:" and "http:" (any letter case) are taken; anything else, or a
/// URI with control characters or spaces, is refused with a log line. True when
/// the system accepted it.
bool openUri(const std::string& uri);
/// Would openUri() pass this URI to the system?
bool isOpenableUri(std::string_view uri);
/// Escapes text for a mailto subject or body: UTF-8 bytes; a space becomes "%20";
/// control bytes, bytes above 126 and the characters @&;:<>=?"'/\!#%+$,{}|^[]`
/// become "%" and two lowercase hex digits; every other byte stays.
std::string escapeUri(std::string_view text);

}  // namespace bl
