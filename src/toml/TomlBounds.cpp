#include "toml/TomlBounds.h"

#include <algorithm>

namespace vantrel::tomltext {
namespace {

// A breach found while scanning; caught once in TomlBounds::check.
struct Stop {
    TomlBoundsBreach breach;
};

struct Place {
    std::size_t line;
    std::size_t column;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Any byte that cannot open or end something else is taken as part of a bare key or a plain
// value (number, date, boolean); what the parser then refuses does not matter here.
bool isPlain(char c) {
    static constexpr std::string_view kSpecial = " \t\r\n.=[]{},#\"'";
    return kSpecial.find(c) == std::string_view::npos;
}

// Written by hand because toml++ has no bound on key parts or on the depth of the tables a
// text builds: it walks that depth recursively and runs out of stack on a hostile text. The
// scan follows TOML closely enough to count what the parser would build from every text it
// accepts (and from each text's prefix up to the parser's first error), skipping strings
// and comments, and counts conservatively where the text is not TOML.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    void run() {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_at = 3;
        while (!atEnd()) {
            skipBlanks();
            if (atEnd())
                break;
            const char c = peek();
            if (c == '\n')
                advance();
            else if (c == '#')
                skipComment();
            else if (c == '[')
                header();
            else
                topLevelKeyValue();
        }
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char peek(std::size_t ahead = 0) const {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }
    Place here() const { return {m_line, m_column}; }
    void advance() {
        const char c = m_text[m_at++];
        if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++m_column; // columns count characters, not the bytes of one
        }
    }
    void advance(std::size_t count) {
        for (std::size_t i = 0; i < count && !atEnd(); ++i)
            advance();
    }
    [[noreturn]] static void stop(Place place, std::string what) {
        throw Stop{{place.line, place.column, std::move(what)}};
    }

    void skipBlanks() {
        while (!atEnd() && isBlank(peek()))
            advance();
    }
    void skipComment() {
        while (!atEnd() && peek() != '\n')
            advance();
    }
    // Blanks, line ends and comments, as arrays (and, conservatively, inline tables) allow.
    void skipSpace() {
        for (;;) {
            skipBlanks();
            if (peek() == '#')
                skipComment();
            else if (!atEnd() && peek() == '\n')
                advance();
            else
                return;
        }
    }

    // A one-line string: a basic one ends at an unescaped '"', a literal one at the next
    // '\''; both end at the line's end, where the parser stops with an error.
    void skipLineString(char quote) {
        advance();
        while (!atEnd() && peek() != '\n') {
            const char c = peek();
            advance();
            if (c == quote)
                return;
            if (c == '\\' && quote == '"' && !atEnd() && peek() != '\n')
                advance();
        }
    }
    // A multi-line string ends at three quotes; up to two more just before them belong to it.
    void skipMultiLineString(char quote) {
        advance(3);
        while (!atEnd()) {
            const char c = peek();
            if (c == '\\' && quote == '"') {
                advance(2);
                continue;
            }
            if (c != quote) {
                advance();
                continue;
            }
            std::size_t run = 0;
            while (peek(run) == quote)
                ++run;
            advance(std::min<std::size_t>(run, 5));
            if (run >= 3)
                return;
        }
    }
    void skipString() {
        const char quote = peek();
        if (peek(1) == quote && peek(2) == quote)
            skipMultiLineString(quote);
        else
            skipLineString(quote);
    }

    // The parts of a dotted key, each bare or quoted, with blanks around the dots.
    std::size_t keyParts() {
        std::size_t parts = 0;
        for (;;) {
            skipBlanks();
            const char c = peek();
            if (atEnd())
                return parts;
            if (c == '"' || c == '\'') {
                skipLineString(c);
            } else if (isPlain(c)) {
                while (!atEnd() && isPlain(peek()))
                    advance();
            } else {
                return parts;
            }
            ++parts;
            skipBlanks();
            if (peek() != '.')
                return parts;
            advance();
        }
    }

    void header() {
        const Place start = here();
        advance();
        if (peek() == '[')
            advance();
        if (keyParts() > TomlBounds::kMaxKeyParts)
            stop(start, "the table header has more than " +
                            std::to_string(TomlBounds::kMaxKeyParts) + " parts");
        while (peek() == ']')
            advance();
    }

    // A key and its value; `outer` counts the parts of the keys of the inline tables around
    // it, since `a = {b = 1}` builds the same tables as `a.b = 1`. False when nothing of a
    // key was there to read.
    bool keyValue(std::size_t outer, std::size_t nesting) {
        const Place start = here();
        const std::size_t before = m_at;
        const std::size_t parts = outer + keyParts();
        if (parts > TomlBounds::kMaxKeyParts)
            stop(start, "the key has more than " + std::to_string(TomlBounds::kMaxKeyParts) +
                            " parts" +
                            (parts - outer > TomlBounds::kMaxKeyParts
                                 ? ""
                                 : ", counting the keys of the inline tables around it"));
        skipBlanks();
        if (peek() == '=') {
            advance();
            skipBlanks();
            value(parts, nesting);
        }
        return m_at != before;
    }

    void topLevelKeyValue() {
        if (!keyValue(0, 0)) {
            advance();
            return;
        }
        // The rest of the line: the time of a date-time after a blank, or what the parser
        // refuses.
        for (;;) {
            skipBlanks();
            if (atEnd() || peek() == '\n' || peek() == '#')
                return;
            if (isPlain(peek()) || peek() == '"' || peek() == '\'' || peek() == '[' ||
                peek() == '{')
                value(0, 0);
            else
                advance();
        }
    }

    // One value; consumes nothing where no value starts.
    void value(std::size_t keyParts, std::size_t nesting) {
        const char c = peek();
        if (atEnd())
            return;
        if (c == '"' || c == '\'')
            skipString();
        else if (c == '[')
            array(keyParts, nesting + 1);
        else if (c == '{')
            inlineTable(keyParts, nesting + 1);
        else
            while (!atEnd() && (isPlain(peek()) || peek() == '.'))
                advance();
    }

    void enter(std::size_t nesting) const {
        if (nesting > TomlBounds::kMaxNesting)
            stop(here(), "arrays and inline tables nest more than " +
                             std::to_string(TomlBounds::kMaxNesting) + " deep");
    }

    void array(std::size_t keyParts, std::size_t nesting) {
        enter(nesting);
        advance();
        for (;;) {
            skipSpace();
            if (atEnd())
                return;
            const char c = peek();
            if (c == ']') {
                advance();
                return;
            }
            if (c == ',' || c == '}' || c == '=' || c == '.')
                advance();
            else
                value(keyParts, nesting);
        }
    }

    void inlineTable(std::size_t keyParts, std::size_t nesting) {
        enter(nesting);
        advance();
        bool expectKey = true;
        for (;;) {
            skipSpace();
            if (atEnd())
                return;
            const char c = peek();
            if (c == '}') {
                advance();
                return;
            }
            if (c == ',') {
                advance();
                expectKey = true;
            } else if (expectKey) {
                if (!keyValue(keyParts, nesting))
                    advance();
                expectKey = false;
            } else if (c == '=' || c == ']' || c == '.') {
                advance();
            } else {
                value(keyParts, nesting);
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_line = 1;
    std::size_t m_column = 1;
};

} // namespace

std::optional<TomlBoundsBreach> TomlBounds::check(std::string_view text) {
    if (text.size() > kMaxBytes)
        return TomlBoundsBreach{0, 0, tooLargeText()};
    try {
        Scanner(text).run();
    } catch (const Stop& stop) {
        return stop.breach;
    }
    return std::nullopt;
}

std::string TomlBounds::tooLargeText() {
    return "it is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB";
}

} // namespace vantrel::tomltext
