#pragma once
// Lexing and argument reading shared by the scenario parser's command and
// expectation tables.
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "platform/Reflection.h"

namespace cw::scenario {

struct Token {
    std::string text;
    bool quoted = false;
    // As it would be written back: quoted tokens get their quotes and escapes.
    std::string display() const;
};

// Splits a line into words and double-quoted strings (\" \\ \n \t escapes).
// A word starting with # begins a comment. False with a message on a bad line.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& problem);

struct BadLine {
    std::string message;
};

// Finite decimal numbers that a float can hold (the game keeps its numbers as floats).
bool parseNumber(const std::string& text, double& out);
bool fitsFloat(double v);
bool parseInt(const std::string& text, int& out);
bool printable(const std::string& text);
std::string formatNumber(double v);

// Reads a line's arguments in order; every problem throws BadLine.
class Args {
public:
    Args(const std::vector<Token>& tokens, size_t first) : tokens_(tokens), pos_(first), end_(tokens.size()) {}

    [[noreturn]] void fail(const std::string& message) const { throw BadLine{message}; }
    bool more() const { return pos_ < end_; }
    const Token& need(const char* what);
    std::string word(const char* what) { return need(what).text; }
    std::string peekWord() const { return more() && !tokens_[pos_].quoted ? tokens_[pos_].text : std::string{}; }
    void skip() { ++pos_; }
    bool nextQuoted() const { return more() && tokens_[pos_].quoted; }
    std::string path(const char* what);
    std::string key();
    double number(const char* what);
    int integer(const char* what);
    bool boolean(const char* what);
    // Takes "WORD NUMBER" off the end of the line.
    bool takeLastPair(const char* word, double& value);
    void end() const;

private:
    const std::vector<Token>& tokens_;
    size_t pos_;
    size_t end_;
};

void checkPath(const Args& a, const std::string& path);
PrefType prefType(Args& a);

// A reflected member named CLASS.FIELD: a static of the class, or a field of its instances.
struct Member {
    std::string className, name;
    const TypeDesc* type = nullptr;
};
Member member(Args& a, bool isStatic);
bool isPlain(const TypeDesc& type);
// Pictures, clips and materials: set and compared by their name.
bool isNamed(const TypeDesc& type);
// The name inside a picture, clip or material value; null for other kinds.
std::string* nameOf(const TypeDesc& type, void* address);
// Whether the text converts to a value of a plain type.
bool textFits(const TypeDesc& type, const std::string& text);

Expectation parseExpectation(Args& a);

} // namespace cw::scenario
