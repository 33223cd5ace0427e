/*
 * Polls one HTTP request from a sequence and turns its outcome into the static flag plus one
 * history entry. start() launches the sequence, which yields once a frame until the request is
 * done and then leaves by one of three exits: failed, unreadable or answered. Flag, fetch guard
 * and history are static, so they outlast the behaviour.
 */
#include "ads/get_admin_flag_server_script.h"

#include "ads/ads_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/json_read.h"

namespace bl {

namespace {

constexpr size_t kMaxAnswerBytes = 16 * 1024;

std::vector<GetAdminFlagServerScript::FlagEvent>& events() {
  // Seeded on first use, so the history is never empty; the true here must match FlagToShowAd's
  // initial value.
  static std::vector<GetAdminFlagServerScript::FlagEvent> list{{0.0, "start", true, ""}};
  return list;
}

double now() { return Engine::exists() ? Engine::current().time() : 0.0; }

}  // namespace

std::optional<MyDataList> readSwitchAnswer(const std::string& body) {
  auto doc = parseJsonObject(body);
  if (!doc) return std::nullopt;
  MyDataList record;
  // Only a real boolean overwrites the default: {} still yields a record, with show_ads false,
  // which turns the flag off.
  if (auto show = jsonBool(*doc, "show_ads")) record.show_ads = *show;
  return record;
}

const std::vector<GetAdminFlagServerScript::FlagEvent>& GetAdminFlagServerScript::history() { return events(); }

void GetAdminFlagServerScript::resetForNewRun() {
  FlagToShowAd = true;
  fetchStarted_ = false;
  events() = {{0.0, "start", true, ""}};
}

void GetAdminFlagServerScript::start() {
  // Once a run of the app, at start-up: the flag holds the endpoint's last answer
  // and is true until one has come.
  if (fetchStarted_) return;
  // Set before the outcome is known, so a failed fetch is not repeated by a later instance.
  fetchStarted_ = true;
  startSequence(GetFlagToShowAd());
}

Sequence GetAdminFlagServerScript::GetFlagToShowAd() {
  HttpOptions o;
  o.url = ads_settings::switchUrl();
  o.connectTimeoutMs = connectTimeoutMs;
  o.totalTimeoutMs = totalTimeoutMs;
  o.maxBodyBytes = kMaxAnswerBytes;
  request_ = HttpClient::shared().get(o);
  while (!request_.done()) co_await nextFrame();

  const HttpResult& r = request_.result();
  if (!r.ok()) {
    logInfo("ads switch: ", r.error, " (ads switch stays ", FlagToShowAd ? "on" : "off", ")");
    events().push_back({now(), "error", FlagToShowAd, r.error});
    co_return;
  }
  logDiag("ads switch answer: ", r.body.substr(0, 200));
  std::optional<MyDataList> record = readSwitchAnswer(r.body);
  if (!record) {
    logInfo("ads switch: the answer is not a JSON object; ads switch stays ", FlagToShowAd ? "on" : "off");
    events().push_back({now(), "unreadable", FlagToShowAd, "not a JSON object"});
    co_return;
  }
  FlagToShowAd = record->show_ads;
  logDiag("ads switch: FlagToShowAd = ", FlagToShowAd ? "true" : "false");
  events().push_back({now(), "answer", FlagToShowAd, ""});
}

}  // namespace bl
