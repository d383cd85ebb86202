// Small text helpers shared by the runtime's sources (not exported).
#pragma once

namespace snv {

// White space wherever the runtime skips it: space, tab, LF, CR, VT, FF and
// backspace.
inline bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\b';
}

// Folds A-Z only; accented letters stay as they are.
inline unsigned char foldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

}  // namespace snv
