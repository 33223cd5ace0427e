/*
 * Forwards each call to whatever Engine::current() returns at that moment; nothing is cached here,
 * so a different current engine shows on the next call.
 */
#include "time.h"

#include "engine.h"

namespace bl {

double Time::time() { return Engine::current().time(); }
float Time::deltaTime() { return Engine::current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
float Time::timeScale() { return Engine::current().timeScale(); }
void Time::setTimeScale(float scale) { Engine::current().setTimeScale(scale); }
double Time::realtimeSinceStartup() { return Engine::current().realTime(); }
uint64_t Time::frameCount() { return Engine::current().frameCount(); }

}  // namespace bl
