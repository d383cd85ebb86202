// Lexicon handles: pronunciation lexicon files attached to a voice. Each
// voice keeps its own list of them (SNVLexiconEntryType*, oldest first),
// which LES and TOP consult while the voice is the one activated through its
// handle; the stages load and free their parts of each file through their
// setHandleLexicon entries.
//
// Every function here that changes a voice's list, or a lexicon in it, holds
// the record's drive lock, which the synthesis thread holds through every
// pass, so a reading never meets a lexicon half loaded or already freed.
#pragma once
#include <cstdint>
#include "core/handle/handles.h"

// The empty lexicon list of a new voice; false when out of memory.
bool SNVCreateVoiceLexicons(SNVVoiceType* voice);
// Detaches every lexicon of the voice and destroys its list; LES and TOP
// stop consulting it.
void SNVDestroyVoiceLexicons(SNVVoiceType* voice);
// Makes the voice's lexicon list the one LES and TOP consult; null: none.
void SNVUseVoiceLexicons(SNVInstanceRecord* engine, SNVVoiceType* voice);

// Attaches the lexicon a name gives to the voice, or with a leading "*"
// detaches it. "?key" names the file that the voice descriptor's key gives,
// under DataPath (nothing happens, with 0, when the descriptor lacks the
// key); any other name is used as it is. A file already in the list is
// detached once the new one has loaded. For the caller of the API a
// missing local file is made empty; a text's tag gets the file as it is,
// read as a file a text named. *lexicon receives the new handle (null on
// unload).
enum class SNVLexiconRequester { kCaller, kText };
SNVResult ttsLexiconType(SNVInstanceRecord* engine, SNVVoiceType* voice, SNVLexiconHandle** lexicon,
                         SNVLexiconRequester requester, const char* name);
// Detaches a lexicon from its voice: both parts freed, the handle freed.
void SNVDetachLexicon(SNVLexiconHandle* lexicon);
// Detaches the voice's most recently attached lexicon that its descriptor
// did not name; 0 also when there is none.
SNVResult SNVRemoveLastLexicon(SNVVoiceType* voice);
// Loads both parts of the file at path into a new entry (as the voice's
// stages read it); null after a reported failure.
SNVLexiconEntryType* SNVLoadLexiconEntry(SNVInstanceRecord* engine, const char* path, bool namedByText = false);
// Frees both parts of an entry and the entry. Null does nothing.
void SNVFreeLexiconEntry(SNVInstanceRecord* engine, SNVLexiconEntryType* entry);

// Lexicon switches of a text ("REMOVELAST" or a name) on the active voice's
// handle: makes the record's switches reach the handles.
void SNVEnableLexiconSwitch(SNVInstanceRecord* engine);
