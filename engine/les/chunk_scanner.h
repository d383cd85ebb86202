// The chunk scanner: cuts a text into chunks, maximal runs of characters of
// one kind (a number, a word, an initialism, a control tag, punctuation,
// special characters, an internet address). Its decisions depend only on the
// characters around the current one, on the kind of the chunk so far, and on
// the letter and alphanumeric bits of the language's grapheme table.
#pragma once

#include <cstdint>
#include "core/stage/stage_records.h"
#include "snv/langtables.h"

namespace les {
// Characters a chunk's text holds; a longer chunk goes on in the next one.
inline constexpr int32_t kMaxChunkChars = LES_CHUNK_TEXT_SIZE - 1;
// Letters of a word chunk: as many as a word's text holds, so that a longer
// word is read in pieces, none of its letters left out.
inline constexpr int32_t kMaxWordChunkChars = 63;
}  // namespace les

// Skips white space from *position, cuts the next chunk and returns its kind;
// FINE when nothing but white space is left (or text is null). Only the first
// limit characters of text are read, look-ahead included. out (at least
// LES_CHUNK_TEXT_SIZE bytes) receives the chunk, every dash written '-';
// *position moves past it. A chunk ends after les::kMaxChunkChars characters
// (a word after les::kMaxWordChunkChars letters), and what follows is the
// next chunk: *cut (when given) tells that this one was ended there.
// subToken reads the inside of an initialism or address: no addresses, and
// punctuation and symbols become SPECIALE. With tagsWithoutBrace off (the
// TaggedText switch), a backslash starts a tag only before "{".
LesChunkKind LesNextChunk(const char* text, int32_t limit, char* out, int32_t* position, bool subToken,
                          bool tagsWithoutBrace, const SNVGraphemeRow* graphemes, bool* cut = nullptr);

// The kind's name for traces; "ERRORE" for a value that is no kind.
const char* LesChunkKindName(LesChunkKind kind);

// Whether the text (left characters of it) starts an internet or e-mail
// address: an '@' among its first 63 characters before white space or one of
// ";<>[]()'\"", or one of the prefixes "file://", "ftp.", "ftp://",
// "http://", "mailto://", "news://", "www.".
bool LesIsInternetChunk(const char* text, int32_t left);

// Whether a chunk is written as initials: single letters (grapheme bit 0x2)
// separated by single dots, with a dot before its end; or one letter and a dot.
bool LesIsDottedInitials(const char* chunk, const SNVGraphemeRow* graphemes);

// For an INTERNET chunk and with a grapheme table: whether an alphanumeric
// character comes, from text[position] on, before white space or one of
// ";<>[]()'\"". False otherwise.
bool LesIsAlnumAhead(LesChunkKind kind, const char* text, int32_t position, const SNVGraphemeRow* graphemes);

// Grapheme bit 0x1; the ASCII letters without a table.
bool LesIsLetter(uint8_t c, const SNVGraphemeRow* graphemes);

// The number of chunks of a text, control tags recognised.
int32_t LesCountChunks(const char* text, const SNVGraphemeRow* graphemes);
