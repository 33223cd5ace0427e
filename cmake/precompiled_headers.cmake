# Precompiled headers: the standard and third-party headers nearly every file
# parses (parsing, not code generation, is most of a fresh build's CPU). Two
# precompiled headers are built once, one for the libraries and benchmarks and one
# (with GoogleTest) for the tests, and every target reuses one of them, so a new
# target or folder needs no build edit. Only standard and third-party headers go
# in: the engine must still not see the game, and a changed game header must not
# rebuild everything.
#
# A precompiled header holds the path of the tree it was built in, so with it no
# two trees can share ccache's objects. Where several trees share one cache
# (CCACHE_BASEDIR set, as in a workspace of worktrees), sharing saves more than
# the precompiled header; there it is off unless asked for.
if(DEFINED ENV{CCACHE_BASEDIR} AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(bl_pch_default OFF)
else()
  set(bl_pch_default ON)
endif()
option(BL_PCH "Reuse precompiled standard and third-party headers" ${bl_pch_default})

set(BL_PCH_HEADERS
  <algorithm> <array> <cassert> <chrono> <cmath> <coroutine> <cstdint> <cstdio> <cstdlib>
  <cstring> <filesystem> <functional> <limits> <map> <memory> <optional> <random> <set>
  <span> <sstream> <string> <string_view> <tuple> <unordered_map> <unordered_set>
  <utility> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp>)

function(bl_apply_precompiled_headers)
  if(NOT BL_PCH)
    return()
  endif()
  # GCC 12 sees "text" + std::string overflow memcpy bounds inside libstdc++ once
  # <string> comes precompiled (the family of GCC bug 105329); nothing of ours.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(bl_warnings INTERFACE -Wno-stringop-overflow -Wno-array-bounds)
  endif()
  set(stub ${CMAKE_BINARY_DIR}/pch_stub.cpp)
  file(WRITE ${stub} "// The precompiled headers' own translation unit.\n")
  add_library(bl_pch_lib OBJECT ${stub})
  target_link_libraries(bl_pch_lib PRIVATE glm::glm bl_warnings)
  target_precompile_headers(bl_pch_lib PRIVATE ${BL_PCH_HEADERS})
  if(TARGET GTest::gtest)
    add_library(bl_pch_test OBJECT ${stub})
    # Built with the tests' own code generation flags, which it must match.
    target_link_libraries(bl_pch_test PRIVATE glm::glm GTest::gtest bl_warnings bl_test_codegen)
    target_precompile_headers(bl_pch_test PRIVATE ${BL_PCH_HEADERS} <gtest/gtest.h>)
  endif()

  # Every C++ target of the tree reuses one of the two.
  set(dirs ${CMAKE_SOURCE_DIR})
  set(targets "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${t})
  endwhile()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$" OR t MATCHES "^bl_pch_")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    list(FILTER srcs INCLUDE REGEX "\\.cpp$")
    if(NOT srcs)
      continue()
    endif()
    if(TARGET bl_pch_test AND t MATCHES "^(test_|bl_test_)")
      target_precompile_headers(${t} REUSE_FROM bl_pch_test)
    else()
      target_precompile_headers(${t} REUSE_FROM bl_pch_lib)
    endif()
  endforeach()
endfunction()
