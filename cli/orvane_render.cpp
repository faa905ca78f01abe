// orvane-render: draws a surface file into a PNG picture with the viewer's renderer, in an
// off-screen OpenGL context that needs no display. `orvane-render --help` lists the options.

#include "cli/render/ProgramMain.h"

int main(int argc, char** argv)
{
    using namespace Zantor::Render;
    return runPictureProgram(argc, argv, "orvane-render", parseRenderCommand, renderUsage());
}
