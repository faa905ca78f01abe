#include "cli/render/ProgramMain.h"

#include "cli/render/RenderJob.h"
#include "platform/gl/ShaderCacheFolder.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Zantor::Render {

int runPictureProgram(int argc, char** argv, const char* program, CommandParser parse, const char* usage)
{
    // Mesa's EGL prints its own warnings on standard error (a missing driver, say); the programs
    // report every failure in one line of their own. Set before any thread starts.
    setenv("EGL_LOG_LEVEL", "fatal", 0);
    try {
        const RenderCommand command = parse(std::vector<std::string>(argv + 1, argv + argc));
        switch (command.action) {
        case RenderCommand::Action::Help:
            std::fputs(usage, stdout);
            return 0;
        case RenderCommand::Action::Version:
            std::printf("%s %s\n", program, ORVANE_VERSION);
            return 0;
        case RenderCommand::Action::Fail:
            std::fprintf(stderr, "%s: %s\n", program, command.error.c_str());
            return 1;
        case RenderCommand::Action::Render:
            break;
        }
        Zantor::Platform::keepShaderCacheWritable();
        return runRenderJob(command.options, program);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
}

} // namespace Zantor::Render
