/*
 * Turns one line of scenario text into tokens and then into checked values. tokenize splits the
 * line and reports trouble through its return value and a message, while the Args readers that
 * work on those tokens throw BadLine through fail. Args keeps a window of unread tokens between
 * pos_ and end_: need moves the front forward, takeLastPair pulls the back in, and end confirms
 * that nothing is left over. The remaining functions look up CLASS.FIELD names in the registry and
 * sort value types into plain ones, named ones and the rest.
 */
#include "app/ScenarioSyntax.h"

#include "platform/CharConv.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cw::scenario {

// Escapes the same four characters that tokenize decodes, so a quoted token made of printable
// text, newlines and tabs reads back unchanged. An unquoted word needs no escaping, since tokenize
// lets no quote, space or tab into it.
std::string Token::display() const {
    if (!quoted) return text;
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        if (ch == '\n') { out += "\\n"; continue; }
        if (ch == '\t') { out += "\\t"; continue; }
        out += ch;
    }
    return out + "\"";
}

// Appends to out without clearing it, and tokens read before an error stay there, so out describes
// the whole line only when this returns true.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& problem) {
    size_t i = 0, n = line.size();
    while (i < n) {
        char ch = line[i];
        if (ch == ' ' || ch == '\t') { ++i; continue; }
        // Tested only where a token would start: a#b stays one word, while a #b ends after a.
        if (ch == '#') break;
        Token t;
        if (ch == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') { closed = true; break; }
                if (c != '\\') { t.text += c; continue; }
                // A backslash as the last character leaves closed false, so the line is reported
                // as unterminated.
                if (i >= n) break;
                char e = line[i++];
                switch (e) {
                    case '"': t.text += '"'; break;
                    case '\\': t.text += '\\'; break;
                    case 'n': t.text += '\n'; break;
                    case 't': t.text += '\t'; break;
                    default:
                        problem = std::string("unknown escape \\") + e + " in a string (use \\\" \\\\ \\n \\t)";
                        return false;
                }
            }
            if (!closed) {
                problem = "unterminated string (a \" is missing)";
                return false;
            }
            // Without this check, "a"b would silently become two tokens. A # may follow directly
            // and starts a comment.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
                problem = "a closing \" must be followed by a space";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t') {
                if (line[i] == '"') {
                    problem = "a \" inside a word; quote the whole argument";
                    return false;
                }
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

namespace {

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    // The from_chars functions take no leading plus, so it is stepped over here. parseInt has no
    // such step and refuses +5.
    if (*b == '+') ++b;
    auto [p, ec] = cw::fromChars(b, e, out);
    // The end check refuses trailing text such as 12x, and isfinite refuses inf and nan, which
    // from_chars can parse.
    return ec == std::errc() && p == e && std::isfinite(out);
}

} // namespace

// Below half a step past the largest float: such a number rounds to a finite float.
bool fitsFloat(double v) { return std::fabs(v) < 0x1.ffffffp127; }

bool parseNumber(const std::string& text, double& out) { return parseDouble(text, out) && fitsFloat(out); }

bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and
// fail the < 0x20 test. Empty text passes, so callers check for it themselves.
bool printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// %g keeps six significant digits, so 1234567 becomes 1.23457e+06 and does not read back exactly.
std::string formatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The returned reference points into the caller's vector, which Args does not copy, so that vector
// must outlive both. Tokens already taken by takeLastPair count as missing here.
const Token& Args::need(const char* what) {
    if (!more()) fail(std::string("missing ") + what);
    return tokens_[pos_++];
}

void checkPath(const Args& a, const std::string& path) {
    if (path.empty()) a.fail("an object path must not be empty");
    if (!printable(path)) a.fail("an object path must be printable");
}

std::string Args::path(const char* what) {
    std::string p = need(what).text;
    checkPath(*this, p);
    return p;
}

std::string Args::key() {
    std::string k = need("KEY").text;
    if (k.empty() || !printable(k)) fail("a saved key must be printable and not empty");
    return k;
}

double Args::number(const char* what) {
    const Token& t = need(what);
    double v = 0;
    // Gives a well-formed number that is too large, such as 1e39, its own message before the
    // general test below. A quoted token is refused there even when its text is numeric.
    if (!t.quoted && parseDouble(t.text, v) && !fitsFloat(v))
        fail("\"" + t.text + "\" is beyond the range of a float (" + what + ")");
    if (t.quoted || !parseNumber(t.text, v)) fail("\"" + t.text + "\" is not a number (" + what + ")");
    return v;
}

int Args::integer(const char* what) {
    const Token& t = need(what);
    int v = 0;
    if (t.quoted || !parseInt(t.text, v)) fail("\"" + t.text + "\" is not a whole number (" + what + ")");
    return v;
}

bool Args::boolean(const char* what) {
    // word drops the quoted flag, so a quoted "true" is accepted too, unlike the quoted numbers
    // that number and integer refuse.
    std::string w = word(what);
    if (w == "true") return true;
    if (w == "false") return false;
    fail("expected true or false, not \"" + w + "\"");
}

// With pos_ at 1 and five tokens, indexes 3 and 4 are tested, and a match lowers end_ from 5 to 3.
// A different or quoted keyword returns false and leaves the window alone, but a matching keyword
// followed by a bad number throws.
bool Args::takeLastPair(const char* w, double& value) {
    if (end_ < pos_ + 2) return false;
    const Token& kw = tokens_[end_ - 2];
    const Token& num = tokens_[end_ - 1];
    if (kw.quoted || kw.text != w) return false;
    if (num.quoted || !parseNumber(num.text, value)) fail("\"" + num.text + "\" is not a number (S)");
    end_ -= 2;
    return true;
}

void Args::end() const {
    if (more()) fail("unexpected \"" + tokens_[pos_].text + "\" (too many arguments)");
}

PrefType prefType(Args& a) {
    std::string t = a.word("int|float|string");
    if (t == "int") return PrefType::Int;
    if (t == "float") return PrefType::Float;
    if (t == "string") return PrefType::String;
    a.fail("a saved key's type is int, float or string, not \"" + t + "\"");
}

Member member(Args& a, bool isStatic) {
    std::string full = a.need("CLASS.FIELD").text;
    // Splits at the first dot, so A.b.c means member b.c of class A. An empty half, as in .x or
    // A., is refused.
    size_t dot = full.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == full.size())
        a.fail("\"" + full + "\" is not CLASS.FIELD");
    Member m{full.substr(0, dot), full.substr(dot + 1), nullptr};
    const ClassInfo* info = Registry::get().find(m.className);
    if (!info) a.fail("unknown class \"" + m.className + "\"");
    if (isStatic) {
        const StaticInfo* s = info->staticField(m.name);
        if (!s) a.fail(m.className + " has no registered static \"" + m.name + "\"");
        m.type = s->type;
    } else {
        const FieldInfo* f = info->field(m.name);
        if (!f) a.fail(m.className + " has no field \"" + m.name + "\"");
        m.type = f->type;
    }
    return m;
}

bool isPlain(const TypeDesc& type) {
    return type.kind == Kind::Int || type.kind == Kind::Float || type.kind == Kind::Bool || type.kind == Kind::String;
}

bool isNamed(const TypeDesc& type) {
    return type.kind == Kind::Clip || type.kind == Kind::Sprite || type.kind == Kind::Material;
}

// The kinds here must stay in step with isNamed. The cast is unchecked, so address must point to
// an object of the kind that type states; writing through the result changes that object's name.
std::string* nameOf(const TypeDesc& type, void* address) {
    switch (type.kind) {
        case Kind::Clip: return &static_cast<AudioClip*>(address)->name;
        case Kind::Sprite: return &static_cast<Sprite*>(address)->name;
        case Kind::Material: return &static_cast<Material*>(address)->name;
        default: return nullptr;
    }
}

// Converts into a throwaway local of the C++ type that goes with the kind and keeps only the
// success flag. A float must also come out finite.
bool textFits(const TypeDesc& type, const std::string& text) {
    switch (type.kind) {
        case Kind::Int: { int v = 0; return valueFromText(type, &v, text); }
        case Kind::Float: { float v = 0; return valueFromText(type, &v, text) && std::isfinite(v); }
        case Kind::Bool: { bool v = false; return valueFromText(type, &v, text); }
        case Kind::String: return true;
        default: return true;  // compared as text
    }
}

} // namespace cw::scenario
