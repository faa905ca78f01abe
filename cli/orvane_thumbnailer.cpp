// orvane-thumbnailer: writes the thumbnail of a surface file for the desktop's file manager (a
// freedesktop thumbnailer), without a display. `orvane-thumbnailer --help` lists the options.

#include "cli/render/ProgramMain.h"

int main(int argc, char** argv)
{
    using namespace Zantor::Render;
    return runPictureProgram(argc, argv, "orvane-thumbnailer", parseThumbnailCommand, thumbnailUsage());
}
