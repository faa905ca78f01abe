// The offer window: its texts, the skip button, and what its buttons leave behind.
#include "UpdaterFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

using OfferTest = UpdaterFixture;

// The version line "  2.0  " has its spaces trimmed and the second line "1.0" is ignored. An
// installer of 3 MiB plus 5 bytes is shown as "about 3 MB".
TEST_F(OfferTest, PaddedVersionIsOfferedAtStartUpWithNotesAndSize)
{
    publish("Orvane", "  2.0  \n1.0\n", "2.0", QByteArray(3 * 1048576 + 5, 'x'));
    setSetting(Scope::User, "Orvane", "Version", "1.9");

    launch({"-name", "Orvane"});
    ASSERT_TRUE(waitForOffer());

    EXPECT_EQ(text("messageLabel"), "A new version of Zantor Orvane is available!");
    EXPECT_EQ(text("versionLabel"),
              "2.0 is now available - you have 1.9. Would you like to download it now? (about 3 MB)");
    EXPECT_EQ(widget_->findChild<QPlainTextEdit*>("relnotesField")->toPlainText(),
              "Faster loading.\nFewer crashes.\n");
    EXPECT_TRUE(widget_->findChild<QPushButton*>("skipButton")->isVisible());
    EXPECT_EQ(widget_->windowTitle(), "Zantor Update");
    // The offer window opens at a fixed 590 by 402 size.
    EXPECT_EQ(widget_->size(), QSize(590, 402));
    // A start-up check shows no wait window before the offer.
    EXPECT_FALSE(shownWindows_.contains("WaitWidget"));
}

// Any server version that differs from the installed one is offered, even an older one: 1.9 over
// an installed 2.0. A version file with no trailing newline is read as well.
TEST_F(OfferTest, OlderServerVersionIsOffered)
{
    publish("Orvane", "1.9", "1.9", "installer");
    setSetting(Scope::User, "Orvane", "Version", "2.0");

    launch({"-name", "Orvane"});
    ASSERT_TRUE(waitForOffer());
    EXPECT_TRUE(text("versionLabel").startsWith("1.9 is now available - you have 2.0."));
}

// From the menu a skipped version is still offered, and the skip button is hidden. No installed
// version is set, so the label reads "you have none.", and the menu check shows the wait window.
TEST_F(OfferTest, SkippedVersionIsOfferedFromMenuWithoutSkipButton)
{
    publish("Orvane", "2.0\n", "2.0", "installer");
    setSetting(Scope::User, "Update", "Skipped/Orvane/2.0", "");

    launch({"-name", "Orvane", "-menu"});
    ASSERT_TRUE(waitForOffer());

    EXPECT_TRUE(text("versionLabel").startsWith("2.0 is now available - you have none."));
    EXPECT_FALSE(widget_->findChild<QPushButton*>("skipButton")->isVisible());
    EXPECT_TRUE(shownWindows_.contains("WaitWidget"));
}

TEST_F(OfferTest, ReleaseNotesEndAtZeroByte)
{
    publish("Orvane", "2.0\n", "2.0", "installer");
    // The explicit length of 12 keeps the bytes after the zero, so the test shows that the notes
    // are cut at the zero byte itself.
    server_.setRoute("/downloads/Orvane/relnotes.txt", {QByteArray("Before\0after", 12)});
    launch({"-name", "Orvane"});
    ASSERT_TRUE(waitForOffer());
    EXPECT_EQ(widget_->findChild<QPlainTextEdit*>("relnotesField")->toPlainText(), "Before");
}

// When the notes cannot be fetched, their field holds an explanation instead of staying empty.
TEST_F(OfferTest, MissingReleaseNotesAreSaidInTheirPlace)
{
    publish("Orvane", "2.0\n", "2.0", "installer");
    server_.removeRoute("/downloads/Orvane/relnotes.txt");
    launch({"-name", "Orvane"});
    ASSERT_TRUE(waitForOffer());
    EXPECT_EQ(widget_->findChild<QPlainTextEdit*>("relnotesField")->toPlainText(),
              "Unable to get release notes from server");
}

// Untrustworthy sizes show as unknown; below 1 MB the size shows in tenths, never as 0.
TEST_F(OfferTest, AnnouncedSizesShowInMB)
{
    // Empty, negative, oversized and non-numeric announcements all give "?". The rest follow these
    // rules: 2097151 (one byte under 2 MiB) shows "1", 9 bytes shows "0.1", 524288 shows "0.5",
    // and 1048575 (one byte under 1 MiB) shows "1".
    const std::pair<std::optional<QByteArray>, QString> cases[] = {
        {QByteArray(""), "?"},         {QByteArray("-5"), "?"},      {QByteArray("99999999999999999"), "?"},
        {QByteArray("12abc"), "?"},    {QByteArray("2097151"), "1"}, {QByteArray("9"), "0.1"},
        {QByteArray("524288"), "0.5"}, {QByteArray("1048575"), "1"},
    };
    for (const auto& [announced, shown] : cases) {
        SCOPED_TRACE(announced->toStdString());
        // Clears the previous iteration's exit code, since every iteration launches into the same
        // fixture.
        exitCode_.reset();
        publish("Orvane", "2.0\n", "2.0", "installer");
        // The second route field is the size the server announces; the body itself stays the
        // 9-byte "installer".
        server_.setRoute(installerPath("Orvane", "2.0"), {"installer", announced});
        launch({"-name", "Orvane"});
        ASSERT_TRUE(waitForOffer());
        EXPECT_TRUE(text("versionLabel").endsWith("(about " + shown + " MB)"))
            << text("versionLabel").toStdString();
    }
}

// Skip records the offered version as an empty-valued user setting and ends with code 0.
TEST_F(OfferTest, SkipStoresTheVersionAndEnds)
{
    publish("Orvane", "2.0\n", "2.0", "installer");
    launch({"-name", "Orvane"});
    ASSERT_TRUE(waitForOffer());
    click("skipButton");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 0);
    EXPECT_EQ(userSetting("Update", "Skipped/Orvane/2.0"), "");
}

TEST_F(OfferTest, RemindEndsWithoutStoringOrDownloading)
{
    publish("Orvane", "2.0\n", "2.0", "installer");
    launch({"-name", "Orvane"});
    ASSERT_TRUE(waitForOffer());
    click("remindButton");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(*exitCode_, 0);
    // Compared with the "(unset)" marker rather than the empty value that Skip stores, so the key
    // must not have been written at all.
    EXPECT_EQ(userSetting("Update", "Skipped/Orvane/2.0"), "(unset)");
    EXPECT_FALSE(server_.requests().contains("GET " + installerPath("Orvane", "2.0")));
}
