/*
 * Turns a pair of GLSL sources into a linked program. BuildProgram sends each stage through
 * Compile, then links them; a failure at either step becomes an exception carrying the driver's
 * log. The caller owns the returned program id.
 */
#include "platform/render/detail/GlProgram.h"

#include <stdexcept>
#include <string>

namespace render::detail {
namespace {

GLuint Compile(GLenum type, const char* source, const char* name) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        // The log is cut to fit the buffer, terminator included.
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + name + " does not compile: " + log);
    }
    return s;
}

} // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    const GLuint id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // Deleting an attached shader only marks it: GL frees it once the program that holds it is
    // deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        glDeleteProgram(id);
        throw std::runtime_error(std::string("program ") + name + " does not link: " + log);
    }
    return id;
}

} // namespace render::detail
