#pragma once
/// GetAdminFlagServerScript: the remote ads switch.
///
/// `FlagToShowAd` is true when the app starts and is written only by the fetch:
/// one plain GET of the switch URL (ads_settings::switchUrl()) per run of the
/// app, started by the first creation step of this behaviour (it sits on the
/// start-up object kept across scenes). An answer that is a JSON object sets the
/// flag to its boolean "show_ads" (false when missing or not a boolean); a
/// network or HTTP error, or a body that is not a JSON object, leaves it as it
/// is. Nothing is stored. The race's ranking behaviours read the flag once, at
/// their creation, so an answer counts from the next ground scene on.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/net/http_client.h"

namespace bl {

/// The record the answer is read into.
struct MyDataList {
  bool show_ads = false;
};

class GetAdminFlagServerScript : public Behaviour {
 public:
  /// True while the end-of-race interstitial may be used; for the whole run.
  static inline bool FlagToShowAd = true;

  /// One change of the flag's story, for the run report.
  struct FlagEvent {
    double time;         ///< game seconds
    std::string what;    ///< "start", "answer", "error", "unreadable"
    bool flag;           ///< FlagToShowAd after it
    std::string detail;  ///< the error text, or "show_ads missing"
  };
  static const std::vector<FlagEvent>& history();
  /// Time-outs of the fetch (ms); a switch answer is a few bytes, and a dead
  /// server must not hold a request open for the whole run.
  static inline long connectTimeoutMs = 4000;
  static inline long totalTimeoutMs = 8000;

  /// As at the start of a run: flag true, no fetch done yet (tests).
  static void resetForNewRun();

  /// Performs the one fetch and sets the flag (see above).
  Sequence GetFlagToShowAd();

 protected:
  void start() override;

 private:
  HttpRequest request_;  // cancelled if this behaviour goes away mid-fetch
  static inline bool fetchStarted_ = false;
};

/// Reads a switch answer: nullopt when the body is not a JSON object; otherwise
/// the record (show_ads false unless the object holds it as true or false).
std::optional<MyDataList> readSwitchAnswer(const std::string& body);

}  // namespace bl
