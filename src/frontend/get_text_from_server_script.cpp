/*
 * Fetches a page in a sequence that start launches and that checks the request once a frame. When
 * the request is done, its status is kept for outcome() and the body goes to the text view.
 * Meanwhile update watches the back key.
 */
#include "frontend/get_text_from_server_script.h"

#include "frontend/frontend_config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

namespace bl {

HttpOptions GetTextFromServerScript::requestOptions() {
  HttpOptions o;
  o.url = frontend_config::privacyPageUrl();
  o.requireHttps = true;
  o.connectTimeoutMs = 5000;
  o.totalTimeoutMs = 10000;
  o.maxBodyBytes = 256 * 1024;  // a policy page is a few kilobytes
  o.maxRedirects = 3;
  return o;
}

void GetTextFromServerScript::start() { startSequence(GetText()); }

Sequence GetTextFromServerScript::GetText() {
  // Reads options here, so shortened time-outs must be set before start runs.
  request_ = HttpClient::shared().get(options);
  while (!request_.done()) co_await nextFrame();
  const HttpResult& r = request_.result();
  outcome_ = r.status;
  if (!r.ok()) {
    logWarning("privacy page: ", r.error.empty() ? std::string("no page") : r.error);
    co_return;
  }
  logDiag("privacy page: ", r.body);
  if (GameObject* o = textview.get())
    if (auto* t = o->getComponent<Text>()) t->setText("\n" + r.body);
}

void GetTextFromServerScript::update() {
  if (back_.held()) gameObject().engine().loadScene("MainMenuScene");
}

}  // namespace bl
