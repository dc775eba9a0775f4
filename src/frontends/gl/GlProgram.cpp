/*
 * Builds GL programs from shader bodies that carry no version line. build() compiles both stages
 * through compile(), which puts shaderPrefix() in front, links them, and reports the driver's log
 * on failure. The GL context has to be current for building and for destruction.
 */
#include "frontends/gl/GlProgram.h"

#include <vector>

namespace gl {

std::string_view shaderPrefix() {
    // The bodies themselves declare their precision, which OpenGL 3.3 accepts and ignores.
#if defined(__EMSCRIPTEN__)
    return "#version 300 es\n";
#else
    return "#version 330 core\n";
#endif
}

namespace {
// What the driver wrote about a shader or a program that failed.
template <typename GetParameter, typename GetLog>
std::string infoLog(GLuint id, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(id, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still gives a terminated string.
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1));
    getLog(id, length, nullptr, buffer.data());
    return buffer.data();
}

GLuint compile(GLenum kind, std::string_view body, std::string& log) {
    // The version line has to come first in the source, and the copy also supplies the terminating
    // zero that glShaderSource needs when no lengths are passed.
    std::string source(shaderPrefix());
    source += body;
    const char* text = source.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = infoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion, so they go together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " link: " + infoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return false;
    }
    // The former program is replaced only after a successful link, so a failed rebuild leaves it
    // in use.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

}  // namespace gl
