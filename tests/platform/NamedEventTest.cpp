/*
 * Checks NamedEvent, a flag shared by name through a marker in XDG_RUNTIME_DIR. The tests cover
 * where the marker lives, that the event stays set while any holder has set it, and that different
 * names do not interfere. They also check that a symbolic link at the marker path is not followed.
 */
#include "platform/wx/NamedEvent.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

using OrvaneTests::ConfigSandbox;
using Zantor::Platform::NamedEvent;

namespace {

const char* const name = "Zantor Orvane Unique Event";

TEST(NamedEventTest, LivesInTheRuntimeFolder)
{
    ConfigSandbox sandbox;
    EXPECT_EQ(NamedEvent::pathFor(name), wxString((sandbox.root() / "run" / name).string()));
}

TEST(NamedEventTest, StaysSetWhileAnyHolderHasItSet)
{
    ConfigSandbox sandbox;
    EXPECT_FALSE(NamedEvent::isSet(name));
    auto first = std::make_unique<NamedEvent>(name);
    EXPECT_FALSE(NamedEvent::isSet(name));
    first->set();
    EXPECT_TRUE(NamedEvent::isSet(name));

    NamedEvent second(name);
    second.set();
    first->reset();
    // first has reset, but second still has the event set, so it must stay set.
    EXPECT_TRUE(NamedEvent::isSet(name));
    first->set();
    second.reset();
    EXPECT_TRUE(NamedEvent::isSet(name));

    // Destroying first, the last holder that had set it, must clear the event without an explicit
    // reset call.
    first.reset();
    EXPECT_FALSE(NamedEvent::isSet(name));
}

TEST(NamedEventTest, NamesAreIndependent)
{
    ConfigSandbox sandbox;
    NamedEvent event(name);
    event.set();
    EXPECT_FALSE(NamedEvent::isSet("Another Event"));
}

TEST(NamedEventTest, SymbolicLinkInPlaceOfTheMarkerIsNotFollowed)
{
    ConfigSandbox sandbox;
    const auto victim = sandbox.root() / "victim";
    ConfigSandbox::writeFile(victim, "data");
    std::filesystem::create_symlink(victim, sandbox.root() / "run" / name);
    NamedEvent event(name);
    event.set();
    // Setting through a link planted at the marker path must not report the event as set, and must
    // leave the file the link points to untouched.
    EXPECT_FALSE(NamedEvent::isSet(name));
    EXPECT_EQ(ConfigSandbox::readFile(victim), "data");
}

} // namespace
