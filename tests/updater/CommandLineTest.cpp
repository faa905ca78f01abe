// The updater's command line and the texts of "-version" and "-help".
#include "updater/CommandLine.h"
#include "UpdaterFixture.h"

using Zantor::Update::CommandLine;
using Zantor::Update::parseCommandLine;
using Request = CommandLine::Request;

// Table-driven test of parseCommandLine. Each row gives the arguments and the request, name, menu
// and self flags they must produce.
TEST(CommandLineTest, ReadsNameModesAndRequestsInOrder)
{
    struct Case
    {
        QStringList arguments;
        Request request;
        QString name;
        bool menu;
        bool self;
    };
    // The rows show the parser's rules. A name counts only when spelled exactly as accepted
    // ("orvane" and "Viewer" give an empty name). A missing or repeated "-name" value also gives
    // an empty name, and an unknown "-x" is skipped. "-self" forces the name "Update" and clears
    // menu even after "-menu". Of "-version" and "-help", the first one wins, but a request placed
    // after "-name" leaves the result a Check.
    const Case cases[] = {
        {{}, Request::Check, "", false, false},
        {{"-name", "Orvane"}, Request::Check, "Orvane", false, false},
        {{"-menu", "-name", "Orvane"}, Request::Check, "Orvane", true, false},
        {{"-name", "Orvane", "-menu"}, Request::Check, "Orvane", true, false},
        {{"-x", "-name", "Update"}, Request::Check, "Update", false, false},
        {{"-name", "orvane"}, Request::Check, "", false, false},
        {{"-name", "Viewer"}, Request::Check, "", false, false},
        {{"-name"}, Request::Check, "", false, false},
        {{"-name", "Viewer", "-name", "Orvane"}, Request::Check, "", false, false},
        {{"-self"}, Request::Check, "Update", false, true},
        {{"-name", "Orvane", "-menu", "-self"}, Request::Check, "Update", false, true},
        {{"-version", "-help"}, Request::Version, "", false, false},
        {{"-help", "-name", "Orvane"}, Request::Help, "", false, false},
        {{"-name", "Orvane", "-version"}, Request::Check, "Orvane", false, false},
    };
    for (const Case& c : cases) {
        // All rows share one test body, so each failure is labelled with its joined arguments.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.request, c.request);
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.menu, c.menu);
        EXPECT_EQ(line.self, c.self);
    }
}

// usageText puts the given program name at the start of each of its four usage lines; versionText
// is a fixed string.
TEST(CommandLineTest, VersionAndUsageTexts)
{
    EXPECT_EQ(Zantor::Update::versionText(), "Current version of Zantor Update: 0.2.0");
    EXPECT_EQ(Zantor::Update::usageText("Update"),
              "Usage:\nUpdate -name <AppName> [-menu]\nUpdate -self\nUpdate -version\nUpdate -help");
}
