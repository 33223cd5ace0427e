#pragma once
/// Small GL ES 3 helpers: compiling shader programs and reading uniforms.
#include <epoxy/gl.h>

#include <string>

namespace bl::gl {

/// Links a program from vertex and fragment sources ("#version 300 es" added);
/// 0 with `error` set on a compile or link failure.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace bl::gl
