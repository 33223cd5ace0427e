/*
 * Stores a label's string and reports each real change, stamped 0 when no engine exists.
 */
#include "text.h"

#include "platform/core/engine.h"
#include "platform/core/run_report.h"

namespace bl {

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  double now = Engine::exists() ? Engine::current().time() : 0.0;
  RunReport::recordLabel(now, gameObject().name(), text_);
}

}  // namespace bl
