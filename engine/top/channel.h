// TOP's channel: the text in hand, cut into blocks and paragraphs, the
// paragraph handed to LES, and what TOP needs of the language in force.
#pragma once
#include <cstdint>
#include <string>
#include "core/stage/channel_records.h"
#include "core/stage/language_module.h"
#include "snv/containers.h"
#include "top/paragraph_pieces.h"
#include "top/regex_lexicon.h"
#include "top/text_layout.h"
#include "top/xml_reader.h"

struct SNVInstanceParams;

// The session-wide record of the module, with what automatic language
// choice reads of the session (null until the session hands it over).
struct TopSessionRecord {
    SNVCache cache;
    const SNVLanguageGuesser* guesser;
    SNVSessionCatalogue* catalogue;
    bool instanceVoicesOnly;  // markup chooses speakers among the instance's loaded voices only
};

// The switches a paragraph's tags ask for, held while the paragraph is
// handed on in pieces: LES asks for new input between the pieces, and the
// runtime would apply them there, before the rest of the paragraph is read.
struct TopHeldSwitches {
    char voice[SNV_VOICE_NAME_SIZE] = "";
    char language[SNV_LANGUAGE_NAME_SIZE] = "";
    char lexicon[SNV_LEXICON_NAME_SIZE] = "";
    char configuration[SNV_CONFIGURATION_SIZE] = "";
};

struct TopChannelType {
    TopCommonInstanceType common{};
    SNVStageShared* shared = nullptr;  // pending switches, skips, text-in-progress flag
    SNVLogContext* log = nullptr;
    SNVLibrary** library = nullptr;             // the language library in force
    SNVUrlSettings* url = nullptr;              // the instance's, to open lexicon files
    const SNVGraphemeRow* graphemes = nullptr;  // null while no language is bound

    char* converted = nullptr;  // the text in hand, with its sentence tags
    // The text in hand as its author wrote it, decoded, for the text event:
    // no tag of the markup reader's or of the sentence marks.
    std::string shownText;
    int32_t convertedLength = 0;
    TopSentenceTable sentences;
    int32_t blockStart = 0;   // of the block in the converted text
    int32_t blockLength = 0;  // in the converted text
    char* block = nullptr;    // as automatic language choice rewrote it
    int32_t blockTextLength = 0;
    int32_t paragraphPosition = 0;  // in the block
    int32_t paragraphLength = 0;
    bool languageBlock = false;  // the block is the blank made for a pending language

    // The paragraph handed on a piece at a time, where it ends in the block,
    // and the switches held until its last piece.
    top::ParagraphPieces pieces;
    size_t pieceChars = top::TOP_PIECE_CHARS;
    int32_t paragraphEnd = 0;
    TopHeldSwitches held;
    int32_t tapped = 0;  // characters of the paragraph that its tap has written

    // The language in force; "*" for the speaker means none.
    char speaker[SNV_VOICE_NAME_SIZE] = "*";
    char language[SNV_LANGUAGE_NAME_SIZE] = "";
    SNVUnicode2ByteProcedure unicode2Byte = nullptr;
    SNVTextRemapCharsProcedure textRemapChars = nullptr;
    const SNVLanguageChannelTable* languageChannels = nullptr;

    // The regular-expression entries of lexicon slots 0 and 1, null when
    // absent.
    TopRegexLexiconType* regexLexicons[2] = {};
    TopXmlReader xml;  // the markup reader
};

// The keywords TOP reads, from where the instance keeps them (defaults when
// the channel belongs to no instance), so that a change acts from the next
// paragraph.
struct TopKeywords {
    const char* paragraphCharSet;
    bool taggedText;
    bool oem;
    TopPauseSettings pauses;  // kind left 0
};
TopKeywords TopKeywordsOf(const TopChannelType& channel);

// Session-wide record, set up and torn down once per session.
SNVResult TopIniGlob(void** session);
SNVResult TopCloseGlob(void** session);

// The channel's set-up and release; the operations table's maker makes and
// frees the record around them.
SNVResult TopIniChan(TopChannelType& channel, const SNVChannelSetup& setup);
SNVResult TopCloseChan(TopChannelType& channel);
SNVResult TopResetChan(TopChannelType& channel);

// A lexicon slot (0 or 1) changes: its regular-expression entries are
// freed and, with SNV_LEXICON_LOAD in flags and a path, read from the file
// at path. A file that fails to load leaves the slot empty.
SNVResult TopSetLexiconSlot(TopChannelType& channel, uint32_t slot, const char* path, uint32_t flags);
// Loads (SNV_LEXICON_LOAD) or frees (SNV_LEXICON_RELEASE) the
// regular-expression part of a lexicon handle's file.
SNVResult TopSetHandleLexicon(TopChannelType& channel, SNVLexiconEntryType& entry, uint32_t flags);

// The language that becomes current: binds procedures 5 and 27 and opens the
// language library's TOP channel. A speaker "*" (or none) unbinds them.
SNVResult TopSetLanguage(TopChannelType& channel, const SNVVoiceSwitch& language);
// Closes the language library's TOP channel and lets the lexicon slots go,
// before the library goes: for a foreign language as for the voice's own,
// since TOP always reads with the language in force.
SNVResult TopCloseLanguage(TopChannelType& channel, uint8_t foreignOnly);
// Asks the language library for procedures 5 and 27; one it does not offer
// stays null.
SNVResult TopBindProcedures(TopChannelType& channel);
