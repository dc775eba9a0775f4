// A linked GL shader program. Shader bodies are written once in the subset that OpenGL 3.3 core and
// OpenGL ES 3.0 / WebGL 2 share; only the version line in front of them differs, so a web front end
// compiles the very same sources.
#pragma once

#include "frontends/gl/Gl.h"

#include <string>
#include <string_view>

namespace gl {

// The line(s) put in front of every shader body on this platform.
std::string_view shaderPrefix();

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; on failure `error` holds the compiler's log and the program stays unusable.
    bool build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               std::string& error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace gl
