#pragma once

// For the renderer's .cpp files only (it includes the GL header): building shader programs.

#include <GLES3/gl3.h>

namespace render::detail {

// Compiles both stages and links them; throws std::runtime_error naming the program and quoting
// the driver's log when a stage does not compile or the program does not link.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* name);

} // namespace render::detail
