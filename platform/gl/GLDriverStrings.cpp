/*
 * Reads the five identification strings of the driver behind the calling thread's current context.
 * The context check comes first, so no GL query runs without one, and each string the driver does
 * not return is left empty on its own.
 */
#include "platform/gl/GLDriverStrings.h"

#include "platform/gl/GLExtensions.h"

#include <GL/gl.h>

namespace Zantor::Platform {

namespace {

std::optional<std::string> glString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    if (!text)
        return std::nullopt;
    // Copies the driver's text into the result.
    return std::string(reinterpret_cast<const char*>(text));
}

} // namespace

std::optional<GLDriverStrings> currentGLDriverStrings()
{
    if (!hasCurrentGLContext())
        return std::nullopt;
    GLDriverStrings strings;
    strings.vendor = glString(GL_VENDOR);
    strings.renderer = glString(GL_RENDERER);
    strings.version = glString(GL_VERSION);
    strings.extensions = glString(GL_EXTENSIONS);
    strings.shadingLanguageVersion = glString(GL_SHADING_LANGUAGE_VERSION);
    return strings;
}

} // namespace Zantor::Platform
