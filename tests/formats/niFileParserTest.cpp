/*
 * Tests a stream tokenizer that splits input at blanks and at separator characters, tracks brace
 * and bracket depth, and keeps returning an end marker once the input is used up. next() returns
 * the length of the token just read. tokensOf collects tokens until the end marker. Other tests
 * cover changing the separator set, very long tokens, reset on attach and numeric conversion.
 */
#include "formats/detail/niFileParser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using niTypes::niFileParser;

namespace {

std::vector<std::string> tokensOf(niFileParser& parser, std::istream& in)
{
    parser.attach(in);
    std::vector<std::string> tokens;
    // The end marker token is left out, so an empty input gives an empty list.
    while (parser.next() && !parser.atEnd())
        tokens.push_back(parser.token());
    return tokens;
}

} // namespace

TEST(niFileParser, SplitsBracesAndCountsDepth)
{
    std::istringstream in("{Shape}");
    niFileParser parser;
    parser.attach(in);
    // next() gives the token length: 1 for '{', 5 for "Shape". The brace depth rises at '{' and
    // falls back to 0 at '}'.
    ASSERT_EQ(parser.next(), 1);
    EXPECT_TRUE(parser.tokenIs('{'));
    EXPECT_EQ(parser.braceDepth(), 1);
    ASSERT_EQ(parser.next(), 5);
    EXPECT_TRUE(parser.tokenEquals("Shape"));
    ASSERT_EQ(parser.next(), 1);
    EXPECT_TRUE(parser.tokenIs('}'));
    EXPECT_EQ(parser.braceDepth(), 0);
}

TEST(niFileParser, TokensOfTypicalInputs)
{
    struct Case
    {
        std::string input;
        std::vector<std::string> tokens;
    };
    // ',', '[' and ']' come out as tokens of their own. CR, LF, tab and an embedded NUL only
    // separate tokens. The third input is built with length 5 so that the NUL stays in it.
    const std::vector<Case> cases = {
        {"1,2", {"1", ",", "2"}},
        {"point [ 0.5 1e-3,\r\n-2 ]", {"point", "[", "0.5", "1e-3", ",", "-2", "]"}},
        {std::string("a\0b\tc", 5), {"a", "b", "c"}},
        {"   ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        niFileParser parser;
        EXPECT_EQ(tokensOf(parser, in), c.tokens) << c.input;
    }
}

TEST(niFileParser, EndMarkerRepeats)
{
    std::istringstream in("x");
    niFileParser parser;
    parser.attach(in);
    parser.next();
    for (int i = 0; i < 3; ++i) {
        // Every call after the last token keeps returning the one-character end marker.
        EXPECT_EQ(parser.next(), 1);
        EXPECT_TRUE(parser.atEnd());
        EXPECT_EQ(parser.firstChar(), niFileParser::kEndMarker);
    }
}

TEST(niFileParser, BlankAsOrdinaryCharacterAndExtraSeparators)
{
    std::istringstream in("\"two words\"#x");
    niFileParser parser;
    // With blanks not separating, the quoted text stays one token, quotes included, and the added
    // '#' splits it from "x".
    parser.setBlankIsSeparator(false);
    parser.addSeparator('#');
    EXPECT_EQ(tokensOf(parser, in), (std::vector<std::string>{"\"two words\"", "#", "x"}));
    // Removal reports true only while '#' is a separator, so the second call gives false.
    EXPECT_TRUE(parser.removeSeparator('#'));
    EXPECT_FALSE(parser.removeSeparator('#'));
}

TEST(niFileParser, LongTokensGrowTheBuffer)
{
    const std::string word(1234, 'a');
    std::istringstream in(word + " b");
    niFileParser parser;
    EXPECT_EQ(tokensOf(parser, in), (std::vector<std::string>{word, "b"}));
}

TEST(niFileParser, BracketDepthAndAttachResets)
{
    std::istringstream in("[[");
    niFileParser parser;
    parser.attach(in);
    parser.next();
    parser.next();
    EXPECT_EQ(parser.bracketDepth(), 2);
    std::istringstream other("x");
    // attach clears the bracket depth and the current token left from the earlier stream.
    parser.attach(other);
    EXPECT_EQ(parser.bracketDepth(), 0);
    EXPECT_TRUE(parser.token().empty());
}

TEST(niFileParser, TokenAsNumber)
{
    std::istringstream in("2.5 abc -1e2");
    niFileParser parser;
    parser.attach(in);
    parser.next();
    EXPECT_DOUBLE_EQ(parser.tokenAsNumber(), 2.5);
    parser.next();
    // A token that is not a number converts to 0.0.
    EXPECT_DOUBLE_EQ(parser.tokenAsNumber(), 0.0);
    parser.next();
    EXPECT_DOUBLE_EQ(parser.tokenAsNumber(), -100.0);
}
