#pragma once

#include <istream>
#include <string>
#include <vector>

namespace niTypes {

// A character tokenizer for bracketed text formats. White space (NUL, TAB, LF, CR and, unless
// switched off, the blank) separates tokens; ',' '[' ']' '{' '}' and any extra separators are
// tokens of one character. Brace and bracket depths are counted as those tokens are read.
class niFileParser
{
  public:
    // The token returned at the end of the input, again and again.
    static constexpr char kEndMarker = char(0xFF);

    niFileParser();

    // Reads from stream from now on: the token becomes empty and both depths 0.
    void attach(std::istream& stream);

    // Reads the next token and returns its length (1 for the end marker).
    int next();

    const std::string& token() const { return token_; }
    int braceDepth() const { return braceDepth_; }
    int bracketDepth() const { return bracketDepth_; }

    bool tokenEquals(const char* text) const { return token_ == text; }
    bool tokenIs(char c) const { return token_.size() == 1 && token_[0] == c; }
    char firstChar() const { return token_.empty() ? '\0' : token_[0]; }
    bool atEnd() const { return tokenIs(kEndMarker); }
    // The token as a floating-point number, read with '.' as decimal point; 0 when it is none.
    double tokenAsNumber() const;

    void setBlankIsSeparator(bool on) { blankIsSeparator_ = on; }
    void addSeparator(char c);
    // Returns true when c was an extra separator.
    bool removeSeparator(char c);

  private:
    enum class CharClass
    {
        Space,
        Single,
        Ordinary
    };

    CharClass classify(char c) const;
    void countDepth(char c);

    std::istream* stream_ = nullptr;
    std::string token_;
    std::vector<char> extraSeparators_;
    bool blankIsSeparator_ = true;
    int braceDepth_ = 0;
    int bracketDepth_ = 0;
};

} // namespace niTypes
