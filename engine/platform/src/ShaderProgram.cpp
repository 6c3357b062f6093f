/*
 * Turns a vertex and a fragment source into a linked GL program, by loading a kept binary or by
 * compiling both stages. The constructor tries the cache first, keyed by the full source text; on
 * a miss it compiles, links and offers the result to the cache. A stage or link that fails throws
 * with the driver's log.
 */
#include "ShaderProgram.h"

#include "DriverAllocationScope.h"
#include "ProgramCache.h"

#include <stdexcept>
#include <string>

namespace engine::platform {

namespace {

GLuint Compile(GlslDialect dialect, const char* name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the strings in order, so the prelude's version line stays ahead of the source,
    // where GLSL requires it.
    const char* parts[] = {GlslPrelude(dialect), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("the ") + name +
                             (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
}

}  // namespace

std::string ProgramSources(GlslDialect dialect, const char* vertexSource, const char* fragmentSource) {
    // The zero bytes mark where each part ends: without them "ab" + "c" and "a" + "bc" would give
    // one key.
    return std::string(GlslPrelude(dialect)) + '\0' + vertexSource + '\0' + fragmentSource;
}

bool IsKept(const ProgramCache* cache, GlslDialect dialect, const char* vertexSource, const char* fragmentSource) {
    return cache && cache->on() && cache->Holds(ProgramSources(dialect, vertexSource, fragmentSource));
}

ShaderProgram::ShaderProgram(GlslDialect dialect, const char* name, const char* vertexSource,
                             const char* fragmentSource, const ProgramCache* cache) {
    const DriverAllocationScope driver;
    std::string sources;
    if (cache && cache->on()) {
        sources = ProgramSources(dialect, vertexSource, fragmentSource);
        program_ = glCreateProgram();
        if (cache->Load(program_, sources)) return;
        // A refused binary may leave the program in an error state: link a fresh one.
        glDeleteProgram(program_);
        program_ = 0;
    }
    const GLuint vertex = Compile(dialect, name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(dialect, name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader must be
        // freed here.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    if (cache) cache->BeforeLink(program_);
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only flagged for deletion; GL frees them when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        if (cache) cache->Save(program_, sources);
        return;
    }
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("the ") + name + " shader does not link: " + log);
}

ShaderProgram::~ShaderProgram() {
    // GL ignores a program of 0, but a context must still be current here.
    glDeleteProgram(program_);
}

}  // namespace engine::platform
