// Engine text written in UTF-8 in the sources. The engine's text is 8-bit:
// Latin-1, Greek at its ISO-8859-7 places (but for two signs), the euro sign
// as 0x80. A word list written as byte escapes ("p\xEDdenos") can be neither
// read nor searched, so sources write the words as they are and convert them
// while compiling: "pídenos"_et is the engine text of the word (a pointer to
// a constant array), engineChar(u'í') the byte of one letter. A character the
// engine text cannot hold, or text that is no UTF-8, does not compile.
// C++ only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace snv {

// The byte of engine text that stands for a Unicode character, or -1 when it
// has none of its own. 0xB5 and 0xB6 are not Greek here: 0xB6 is the pause
// sign.
constexpr int engineTextByte(uint32_t unit) {
    if (unit <= 0xFF) return static_cast<int>(unit);
    if (unit >= 0x0388 && unit <= 0x03CE) return static_cast<int>(unit - 0x2D0);
    if (unit == 0x0385) return 0xA1;
    if (unit == 0x0386) return 0xA2;
    if (unit == 0x2019) return '\'';
    if (unit == 0x20AC) return 0x80;
    return -1;
}

// A byte of engine text, as the char the engine's text holds.
consteval char engineChar(char16_t letter) {
    const int byte = engineTextByte(letter);
    if (byte < 0) throw "the engine text has no byte for this character";
    return static_cast<char>(byte);
}

// A UTF-8 literal, held as a template argument.
template <size_t N>
struct Utf8Literal {
    char bytes[N] = {};
    consteval Utf8Literal(const char (&text)[N]) {
        for (size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

// The engine text of a UTF-8 literal: at most as many bytes, zero-ended.
template <size_t N>
struct EngineTextLiteral {
    char text[N] = {};
};

consteval uint32_t utf8Continuation(const char* bytes, size_t at) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if ((byte & 0xC0) != 0x80) throw "the literal is no UTF-8";
    return byte & 0x3Fu;
}

template <size_t N>
consteval EngineTextLiteral<N> engineTextOf(const Utf8Literal<N>& literal) {
    EngineTextLiteral<N> out;
    size_t length = 0;
    for (size_t at = 0; at + 1 < N;) {
        const auto lead = static_cast<uint8_t>(literal.bytes[at]);
        uint32_t unit = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            unit = (lead & 0x1Fu) << 6 | utf8Continuation(literal.bytes, at + 1);
            at += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            unit = (lead & 0x0Fu) << 12 | utf8Continuation(literal.bytes, at + 1) << 6 |
                   utf8Continuation(literal.bytes, at + 2);
            at += 3;
        } else if (lead < 0x80) {
            at += 1;
        } else {
            throw "the literal is no UTF-8, or holds a character the engine text cannot hold";
        }
        const int byte = engineTextByte(unit);
        if (byte < 0) throw "the engine text has no byte for a character of the literal";
        out.text[length++] = static_cast<char>(byte);
    }
    return out;
}

template <Utf8Literal S>
inline constexpr EngineTextLiteral kEngineText = engineTextOf(S);

}  // namespace snv

// "pídenos"_et: the engine text of a UTF-8 literal, converted while compiling.
template <snv::Utf8Literal S>
constexpr const char* operator""_et() {
    return snv::kEngineText<S>.text;
}
