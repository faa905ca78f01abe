/*
 * Tests number text that ignores the locale. writeNumber must match a classic-locale stream, and
 * readNumber parses floats and 64-bit integers, returning a pointer just past the number or
 * nullptr on failure. CommaLocale switches the global locales to a decimal comma while it lives,
 * to show both functions keep '.', and dotDecimalLocale gives streams a '.' separator.
 */
#include "formats/detail/niNumberText.h"
#include "formats/detail/fixed_dot_separator_facet.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

using namespace niTypes;

namespace {

std::string written(double value)
{
    char text[kNumberTextCapacity];
    // writeNumber returns the end of the written text, which gives the string its length.
    return std::string(text, writeNumber(text, value));
}

// Switches the C and C++ global locales to one with ',' as decimal separator while it lives.
class CommaLocale
{
  public:
    // The constructor saves the global C++ locale. A std::locale built from an unknown name throws
    // runtime_error, so the next name is tried; if none exists, active_ stays false.
    CommaLocale() : previous_(std::locale())
    {
        for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8"}) {
            try {
                std::locale::global(std::locale(name));
                std::setlocale(LC_ALL, name);
                active_ = true;
                return;
            } catch (const std::runtime_error&) {
            }
        }
    }
    ~CommaLocale()
    {
        std::locale::global(previous_);
        // The C locale goes back to "C", not to whatever it was before.
        std::setlocale(LC_ALL, "C");
    }
    bool active() const { return active_; }

  private:
    std::locale previous_;
    bool active_ = false;
};

} // namespace

TEST(niNumberText, WritesAsTheClassicStream)
{
    // With the stream's default precision of 6, 100000 prints as "100000", 1e6 as "1e+06" and
    // 123456789 as "1.23457e+08". The values also cover the sign of zero and floats widened to
    // double.
    for (double value : {0.0, -0.0, 2.5, 1e-5, 0.1, 100000.0, 1e6, 123456789.0, -3.25e-12, double(0.1f),
                         double(1.0f / 3.0f), 65535.0}) {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << value;
        EXPECT_EQ(written(value), stream.str()) << value;
    }
}

TEST(niNumberText, ReadsNumbersAsAStream)
{
    const char* text = "+1.5 -2e3 .25 inf 1e999 1e-50 12abc";
    const char* end = text + std::strlen(text);
    float f = 0;
    const char* next = readNumber(text, end, f);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(f, 1.5f);
    // Each call starts one past the returned pointer, which skips the blank between numbers.
    next = readNumber(next + 1, end, f);
    EXPECT_EQ(f, -2000.0f);
    next = readNumber(next + 1, end, f);
    EXPECT_EQ(f, 0.25f);
    // "inf" is refused. next + 5 is "1e999", which overflows a float and is refused too.
    EXPECT_EQ(readNumber(next + 1, end, f), nullptr);
    EXPECT_EQ(readNumber(next + 5, end, f), nullptr);
    // next + 11 is "1e-50", which underflows: it is accepted and reads as 0. 1e-40 keeps its
    // denormal value.
    next = readNumber(next + 11, end, f);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(f, 0.0f);
    const char* denormal = "1e-40";
    ASSERT_NE(readNumber(denormal, denormal + 5, f), nullptr);
    EXPECT_FLOAT_EQ(f, 1e-40f);
    std::int64_t i = 0;
    // Integer reading stops at the first non-digit: "12abc" gives 12 and points at 'a'.
    next = readNumber(next + 1, end, i);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(*next, 'a');
    std::uint64_t u = 0;
    // text + 5 is "-2e3", and an unsigned read refuses any minus sign.
    EXPECT_EQ(readNumber(text + 5, end, u), nullptr);
}

TEST(niNumberText, IgnoresACommaLocale)
{
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    std::ostringstream plain;
    plain << 2.5;
    // This confirms that the comma locale really governs plain streams, so the checks after it
    // mean something.
    ASSERT_EQ(plain.str(), "2,5");

    EXPECT_EQ(written(2.5), "2.5");
    float f = 0;
    const char* text = "1.75";
    ASSERT_NE(readNumber(text, text + 4, f), nullptr);
    EXPECT_EQ(f, 1.75f);

    std::ostringstream dotted;
    dotted.imbue(dotDecimalLocale());
    dotted << 2.5;
    EXPECT_EQ(dotted.str(), "2.5");
    std::istringstream in("0.5");
    in.imbue(dotDecimalLocale());
    double d = 0;
    in >> d;
    EXPECT_EQ(d, 0.5);
}

// Short integers are read digit by digit and long ones by the library: both agree on the value,
// the end, the sign rules and the range of each type.
TEST(niNumberText, IntegersOfEveryLengthAndSign)
{
    const struct
    {
        const char* text;
        bool signedOk;
        std::int64_t signedValue;
        bool unsignedOk;
        std::uint64_t unsignedValue;
        // A length is checked only on success. Trailing ' ' or '/' is not part of the number, "-0"
        // fails for unsigned, 24 digits with leading zeros still read as 42, and one past
        // INT64_MAX fails for signed and passes for unsigned.
        std::size_t length;
    } cases[] = {
        {"0", true, 0, true, 0, 1},
        {"-0", true, 0, false, 0, 2},
        {"+17 ", true, 17, true, 17, 3},
        {"-17/", true, -17, false, 0, 3},
        {"000000000000000000000042", true, 42, true, 42, 24},
        {"999999999999999999", true, 999999999999999999, true, 999999999999999999u, 18},
        {"9223372036854775807", true, INT64_MAX, true, 9223372036854775807u, 19},
        {"-9223372036854775808", true, INT64_MIN, false, 0, 20},
        {"9223372036854775808", false, 0, true, 9223372036854775808u, 19},
        {"18446744073709551615", false, 0, true, UINT64_MAX, 20},
        {"18446744073709551616", false, 0, false, 0, 20},
        {"-", false, 0, false, 0, 0},
        {"+-1", false, 0, false, 0, 0},
        {"x1", false, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = c.text + std::strlen(c.text);
        std::int64_t i = 0;
        const char* signedEnd = readNumber(c.text, end, i);
        EXPECT_EQ(signedEnd != nullptr, c.signedOk);
        if (signedEnd) {
            EXPECT_EQ(i, c.signedValue);
            EXPECT_EQ(std::size_t(signedEnd - c.text), c.length);
        }
        std::uint64_t u = 0;
        const char* unsignedEnd = readNumber(c.text, end, u);
        EXPECT_EQ(unsignedEnd != nullptr, c.unsignedOk);
        if (unsignedEnd) {
            EXPECT_EQ(u, c.unsignedValue);
            EXPECT_EQ(std::size_t(unsignedEnd - c.text), c.length);
        }
    }
}
