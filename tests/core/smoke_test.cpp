/*
 * Passes as soon as the test program compiles, links and runs.
 */
#include "support/engine_fixture.h"
TEST(Smoke, Builds) { SUCCEED(); }
