/*
 * Splits a character stream into tokens one at a time. next skips space characters and returns
 * each separator as a one-character token, updating the brace and bracket depths. Otherwise it
 * gathers ordinary characters until a non-ordinary one, which stays in the stream for the next
 * call. At the end of input the token is the end marker. tokenAsNumber reads the current token
 * with '.' as decimal point, whatever the global locale is.
 */
#include "formats/detail/niFileParser.h"

#include "formats/detail/fixed_dot_separator_facet.h"

#include <algorithm>
#include <sstream>

namespace niTypes {

namespace {

// Token storage grows in steps of this many characters.
constexpr std::size_t kTokenStep = 500;

} // namespace

niFileParser::niFileParser()
{
    token_.reserve(kTokenStep);
}

// Resets only per-stream state; the extra separators and the blank setting carry over to the new
// stream.
void niFileParser::attach(std::istream& stream)
{
    stream_ = &stream;
    token_.clear();
    braceDepth_ = 0;
    bracketDepth_ = 0;
}

niFileParser::CharClass niFileParser::classify(char c) const
{
    switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\r':
        return CharClass::Space;
    case ' ':
        // With the blank not a separator, blanks become part of ordinary tokens.
        return blankIsSeparator_ ? CharClass::Space : CharClass::Ordinary;
    case ',':
    case '[':
    case ']':
    case '{':
    case '}':
        return CharClass::Single;
    default:
        break;
    }
    // The fixed classes are checked first, so an extra separator cannot change them and
    // removeSeparator cannot make them ordinary.
    if (std::find(extraSeparators_.begin(), extraSeparators_.end(), c) != extraSeparators_.end())
        return CharClass::Single;
    return CharClass::Ordinary;
}

// Depths are not clamped: an unmatched closing brace or bracket makes its depth negative.
void niFileParser::countDepth(char c)
{
    switch (c) {
    case '{':
        ++braceDepth_;
        break;
    case '}':
        --braceDepth_;
        break;
    case '[':
        ++bracketDepth_;
        break;
    case ']':
        --bracketDepth_;
        break;
    default:
        break;
    }
}

int niFileParser::next()
{
    token_.clear();
    // With no stream attached the loop is skipped and the end marker is returned at once.
    std::streambuf* buffer = stream_ ? stream_->rdbuf() : nullptr;
    using traits = std::char_traits<char>;
    while (buffer) {
        const traits::int_type got = buffer->sgetc();
        if (traits::eq_int_type(got, traits::eof()))
            break;
        const char c = traits::to_char_type(got);
        const CharClass kind = classify(c);
        if (kind == CharClass::Space) {
            buffer->sbumpc();
            continue;
        }
        if (kind == CharClass::Single) {
            buffer->sbumpc();
            countDepth(c);
            token_.push_back(c);
            return 1;
        }
        // Characters are peeked with sgetc and consumed only once accepted, so the separator that
        // ends a token is read by the next call.
        while (true) {
            const traits::int_type more = buffer->sgetc();
            if (traits::eq_int_type(more, traits::eof()) ||
                classify(traits::to_char_type(more)) != CharClass::Ordinary)
                break;
            if (token_.size() == token_.capacity())
                token_.reserve(token_.capacity() + kTokenStep);
            token_.push_back(traits::to_char_type(more));
            buffer->sbumpc();
        }
        // An ordinary token has at least one character, since its first character was ordinary.
        return int(token_.size());
    }
    token_.push_back(kEndMarker);
    return 1;
}

double niFileParser::tokenAsNumber() const
{
    std::istringstream text(token_);
    text.imbue(dotDecimalLocale());
    double value = 0;
    // Only a leading number is read: "12abc" gives 12, while "abc" and the end marker give 0.
    if (!(text >> value))
        return 0;
    return value;
}

void niFileParser::addSeparator(char c)
{
    extraSeparators_.push_back(c);
}

bool niFileParser::removeSeparator(char c)
{
    // Only the first occurrence is removed, so a character added twice stays a separator until it
    // is removed twice.
    auto found = std::find(extraSeparators_.begin(), extraSeparators_.end(), c);
    if (found == extraSeparators_.end())
        return false;
    extraSeparators_.erase(found);
    return true;
}

} // namespace niTypes
