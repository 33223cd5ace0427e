/*
 * Compiles two shader stages and links them into a program the caller owns. It needs a current GL
 * context, and each failure frees what was made so far before returning 0.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace bl::gl {

namespace {
GLuint compile(GLenum kind, const char* body, std::string& error) {
  // GLSL wants the version line first, so a body may open with #define lines but must not bring
  // its own version.
  const char* parts[2] = {"#version 300 es\nprecision highp float;\n", body};
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one byte, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Locations take effect at link time, so they are bound before it; 0, 1 and 2 match the vertex
  // layout GpuMeshCache sets up.
  glBindAttribLocation(p, 0, "aPos");
  glBindAttribLocation(p, 1, "aNormal");
  glBindAttribLocation(p, 2, "aColor");
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace bl::gl
