// Voice and language descriptors: the records read from "<speaker>.vde" and
// "<language>.lde" files in DataPath, the session's catalogue of them, and
// the test that a voice's data files are installed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "core/stage/descriptor_record.h"
#include "snv/config.h"
#include "snv/containers.h"
#include "snv/log.h"
#include "snv/sync.h"

constexpr size_t SNV_DESCRIPTOR_KEY_SIZE = 80;     // keys of at most 79 characters
constexpr size_t SNV_DESCRIPTOR_VALUE_BLOCK = 80;  // values are kept in multiples of this
constexpr size_t SNV_DESCRIPTOR_MAX_LINES = 100;   // entry lines a file may hold
constexpr size_t SNV_DESCRIPTOR_LINE_SIZE = 1024;
constexpr int SNV_DESCRIPTOR_INCLUDE_DEPTH = 16;  // include files within include files

// The session's catalogue: the SessionDescriptorList, which owns its records,
// and whether the voices of DataPath have been scanned since the last rescan
// was asked for (under the list's lock). The list's user value is the list of
// records a rescan took out, kept until the catalogue goes since instances
// may still point to them.
struct SNVSessionCatalogue {
    SNVList* descriptors;
    uint8_t scanned;
};

// ---- records and lists ----------------------------------------------------------

// An empty record (no pairs yet) with the name cut to 511 characters; null
// when out of memory.
SNVDescriptorType* SNVNewDescriptor(const char* name);
// The free callback of the catalogue: the keys, the values and the record.
void SNVFreeDescriptor(void* record);
// Sets one key as a descriptor line does: FrequencyAndCoding gains the tokens
// it does not hold yet (compared ignoring case), any other key takes the new
// value. Keys compare ignoring case. A key of more than 79 characters, or a
// new key beyond the 200th, is refused with a message (SNV_ERR_REFUSED); out of
// memory is SNV_ERR_NO_MEMORY. The record keeps what it had.
SNVResult SNVSetDescriptorKey(SNVLogContext* log, SNVDescriptorType* record, const char* key, const char* value);
// The value of a key (ignoring case), or null when the record lacks it.
const char* SNVDescriptorValue(const SNVDescriptorType* record, const char* key);
// True for a voice record: one that names its first unit database.
bool SNVIsVoiceDescriptor(const SNVDescriptorType* record);

// Find callback of descriptor lists: the record matches a text equal to its
// name, to its "Language" value, or to one of the ","/";" tokens of its
// "SubLanguage" value, all ignoring case; so a language name finds the first
// record of that language, voice records included.
uint8_t SNVDescriptorFind(void** match, void* record, void* text);
// Find callback of lists whose items are found by address.
uint8_t SNVSameItem(void** match, void* item, void* key);
// The record whose own name equals name (ignoring case); null when there is
// none.
SNVDescriptorType* SNVFindDescriptorByName(SNVList* list, const char* name);

// Calls visit(record) for every record of a descriptor list, head to tail,
// until it answers false, under the list's lock and with a position of its
// own: the list's cursor, which every thread shares, is left alone, and no
// record can leave the list meanwhile.
template <typename Visit>
void SNVForEachDescriptor(SNVList* list, Visit visit) {
    if (!list) return;
    snv::Hold hold(list->lock);
    for (const SNVListNode* node = list->head; node; node = node->next) {
        if (node->item && !visit(static_cast<SNVDescriptorType*>(node->item))) return;
    }
}

// Adds a record to a descriptor list unless that very record is there
// (false when out of memory), and takes that very record out (freeing it when
// the list owns its records). SNVListAppend and SNVListRemove would go by the
// find callback, which also matches languages.
bool SNVAppendDescriptor(SNVList* list, SNVDescriptorType* record);
void SNVRemoveDescriptor(SNVList* list, SNVDescriptorType* record);
// Takes a record out of the catalogue's list without freeing it: instances
// may still point to it. It is freed with the catalogue. (A list without a
// catalogue behind it frees the record at once, as SNVRemoveDescriptor.)
void SNVRetireDescriptor(SNVList* list, SNVDescriptorType* record);
// Asks the next catalogue query to scan the voices again.
void SNVCatalogueForgetScan(SNVSessionCatalogue* catalogue);

// The catalogue's list (owning, SNVDescriptorFind); false when out of memory.
bool SNVCatalogueCreate(SNVSessionCatalogue* catalogue);
// Frees every record and the list; accepts a catalogue never created.
void SNVCatalogueDestroy(SNVSessionCatalogue* catalogue);
// An instance's InstanceVoiceDescriptorList: it borrows records of the
// session's catalogue (no free callback) and finds them with
// SNVDescriptorFind. The user value is the engine record. False when out of
// memory.
bool SNVCreateInstanceDescriptorList(SNVList** list, void* engine);

// ---- descriptor files ----------------------------------------------------------

// Reads the significant lines of a descriptor file (comments and blank lines
// are passed over). When path cannot be opened and holds ".vde", the first
// ".vde" is changed to ".lde" and that file is tried. SNV_ERR_NO_DESCRIPTOR when neither
// opens (reported at level 8: a missing descriptor is no error of the
// caller's); SNV_ERR_REFUSED for more than 100 lines; SNV_ERR_NO_MEMORY when out of
// memory. Lines are left empty on failure.
SNVResult SNVVde2Mem(SNVLogContext* log, const char* path, std::vector<std::string>* lines);
// Splits an entry line `"key" = "value"` (leading spaces allowed); false for
// any other line. The key runs to the last double quote before the first
// '=', the value to the next double quote after the one that opens it.
bool SNVParseDescriptorLine(const char* line, std::string* key, std::string* value);
// Applies the lines in order to the record. "include" and "gdeInclude" name
// a file whose lines apply at that point: a value beginning with "*" lies in
// DataPath, any other in directory. An include file that cannot be read is
// skipped; one that is already being applied further out, or that lies more
// than 16 include files deep, is refused with a message, so include files
// that include each other come to an end. False only when memory ran out.
bool SNVApplyDescriptorLines(const char* dataPath, SNVLogContext* log, SNVDescriptorType* record,
                             const std::vector<std::string>& lines, const char* directory);

// ---- loading -------------------------------------------------------------------

// Finds the record named name in the catalogue, or makes it. A new record, or
// any record when reload is set, is read from "<DataPath>[/subdirectory]/
// <name>.vde" (".lde" when that is missing) after its "Speaker" line. When
// freqCoding is not empty it is applied as a FrequencyAndCoding line. A new
// record joins the catalogue. Null when the file cannot be read (reported at
// level 8) or memory runs out; a new record is then dropped.
SNVDescriptorType* SNVLoadVoiceDescriptor(SNVList* catalogue, SNVLogContext* log, const char* dataPath,
                                          const char* name, const char* subdirectory, bool reload,
                                          const char* freqCoding);
// Loads the descriptors that SNVListDescriptorNames names: every language
// (languages set), or the speaker at the rate and coding, which then also
// gains that FrequencyAndCoding token. names receives the names (a buffer of
// the function's own when null). Answers the number of names less those that
// could not be loaded.
int32_t SNVLoadDescriptors(SNVList* catalogue, SNVLogContext* log, const char* dataPath, const char* speaker,
                           uint32_t rate, const char* coding, char* names, size_t namesSize, bool languages,
                           const char* subdirectory, bool reload);
// Writes names separated by ";" into out and answers their number:
// - a speaker and a coding: the speaker, when a subdirectory is given or the
//   voice passes SNVTestVoice;
// - a speaker without coding: those of "16", "11", "8l", "8a", "8u" (16000 and
//   11025 Hz linear, 8000 Hz linear, A-law, mu-law) whose rate is rate (any
//   when 0) and that pass the test (or a subdirectory is given);
// - no speaker: the base names of the files with that extension in DataPath
//   (joined with the subdirectory), each when a subdirectory is given, the
//   extension is ".lde", or the voice passes the test.
// Names that do not fit are left out. 0 for a null out.
int32_t SNVListDescriptorNames(const char* dataPath, const char* speaker, uint32_t rate, const char* coding, char* out,
                               size_t outSize, const char* subdirectory, const char* extension);
// True when the voice's descriptor "<DataPath>/<speaker>.vde" names at least
// one unit database and, for each, its index file and its sample file at the
// rate and coding open for reading. Include files are not followed.
bool SNVTestVoice(const char* dataPath, const char* speaker, uint32_t rate, const char* coding);

// ---- the voice scan ------------------------------------------------------------

// Scans "<DataPath>[/subdirectory]" for ".vde" files (in name order) and
// gives each voice the FrequencyAndCoding tokens that its sample files' names
// carry; voices without sample files leave the catalogue. False, with a
// message, when more than 255 files are found.
bool SNVScanVoices(SNVList* catalogue, SNVLogContext* log, const char* dataPath, const char* subdirectory);
// Loads (again) the voice of fileName ("<voice>.vde") and collects into pairs
// the tokens "<rate>.<coding>" of its sample files: for every unit database,
// the files named with its "SignalDescriptor[n]" prefix and ending in ".bin",
// as "<name>.<rate>.<coding>.bin" or "<name><kHz><letter>[i].bin". A database
// without sample files removes the record from the catalogue, unless its
// "BINLoad[n]" is "no". Answers the number of tokens (at most 32).
int32_t SNVScanVoiceSamples(const char* fileName, const char* dataPath, const char* subdirectory, SNVLogContext* log,
                            SNVList* catalogue, std::vector<std::string>* pairs);
// Adds one FrequencyAndCoding token to the voice's record, loading the record
// first when the catalogue lacks it; SNV_ERR_DATA_FILE when it still cannot be
// found.
SNVResult SNVAddFreqCoding(SNVList* catalogue, SNVLogContext* log, const char* dataPath, const char* voice,
                           const char* freqCoding, const char* subdirectory);
