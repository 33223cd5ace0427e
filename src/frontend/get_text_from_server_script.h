#pragma once
/// GetTextFromServerScript: the privacy screen. At creation it fetches the
/// privacy page over HTTPS (platform/net, polled by the frame loop: no frame
/// ever waits on it) and, when the page comes, sets the text view to a line
/// break followed by the body as received. A network or HTTP error (status 400
/// or above) is logged and the view keeps the scene's own text. The back key
/// loads the main menu.
#include "frontend/back_key.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/net/http_client.h"

namespace bl {

class GetTextFromServerScript : public Behaviour {
 public:
  Ref<GameObject> textview;  ///< carries the Text that receives the page

  /// The fetch's limits: HTTPS only, certificates checked by the client.
  static HttpOptions requestOptions();
  /// The request made at creation (tests shorten its time-outs).
  HttpOptions options = requestOptions();
  /// How the fetch ended (Pending until it has).
  HttpStatus outcome() const { return outcome_; }

 protected:
  void start() override;
  void update() override;

 private:
  Sequence GetText();
  HttpRequest request_;
  HttpStatus outcome_ = HttpStatus::Pending;
  BackKeyHold back_;
};

}  // namespace bl
