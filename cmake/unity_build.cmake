# Unity builds: each target's sources are compiled a few at a time as one
# translation unit, so the headers they share (GoogleTest, the engine's, the
# libraries') are parsed and their inline code generated once a batch, not once
# a file. Batches stay small enough that a one-file edit rebuilds a few seconds.
# File-local names must not clash inside a target: a helper two files need gets
# one home in a header (none is left out today; SKIP_UNITY_BUILD_INCLUSION next
# to where a target is made would say why one is).
option(BL_UNITY "Compile each target's sources in small batches (unity build)" ON)
set(BL_UNITY_BATCH_SIZE 16 CACHE STRING "Sources in one unity batch")
if(BL_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${BL_UNITY_BATCH_SIZE})
endif()
