#include "app/stop_signals.h"

#include <csignal>

namespace bl::stop_signals {

namespace {
volatile std::sig_atomic_t g_signal = 0;

void onSignal(int sig) { g_signal = sig; }
}  // namespace

void install() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  // The first signal asks for a clean stop; the handler is then reset, so a
  // second one kills a run that hangs on its way out.
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool requested() { return g_signal != 0; }
int which() { return g_signal; }

}  // namespace bl::stop_signals
