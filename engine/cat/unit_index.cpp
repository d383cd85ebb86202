// Reading a ".sde" unit index. The lines are read whole first, so that an
// index without a count line is counted and then read from the same lines.
#include "cat/unit_index.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "cat/candidate_lists.h"
#include "cat/demiphone_line.h"
#include "core/text/labels.h"
#include "snv/portable.h"
#include "snv/textconv.h"

namespace cat {

namespace {

constexpr int kLineSize = 514;  // 512 characters, the line end and the zero
constexpr size_t kScrambleTestBytes = 50;
constexpr uint8_t kWordEndMark = FON_LABEL_Y;

// A line without its line end, and the reader's line count after it, kept for the messages.
struct IndexLine {
    std::string text;
    int32_t number;
};

struct FileCloser {
    void operator()(FILE* file) const { SNVFileClose(file); }
};

// Collects the whole file as lines. An empty file passes here with no lines and is refused by
// IndexReader::read.
SNVResult readLines(const char* path, SNVLogContext* log, std::vector<IndexLine>* lines) {
    std::unique_ptr<FILE, FileCloser> file(SNVFileOpen(path, "rb"));
    if (!file) {
        SNVReport(SNV_LOG_ERROR, log, "Error opening file \"%s\"\n", path);
        return SNV_ERR_CAT_NO_DATABASE;
    }
    unsigned char head[kScrambleTestBytes];
    // Only the high bit of the first byte decides. A plain index starts with the letter V of
    // "VERSION=", where that bit is clear.
    if (SNVFileRead(head, 1, sizeof head, file.get()) > 0 && (head[0] & 0x80)) {
        SNVReport(SNV_LOG_ERROR, log, "Unit index \"%s\" is stored scrambled and cannot be read\n", path);
        return SNV_ERR_CAT_FORMAT;
    }
    // The test above has consumed the start of the file, so reading the lines has to begin again
    // from the top.
    SNVFileRewind(file.get());
    char buffer[kLineSize];
    int32_t counter = 0;
    while (SNVReadLine(&counter, buffer, sizeof buffer, file.get(), 0)) {
        // Cutting at the first CR or LF makes files with either line end read alike.
        buffer[std::strcspn(buffer, "\r\n")] = 0;
        lines->push_back({buffer, counter});
    }
    return SNV_OK;
}

// The data of a line: after its letter and one blank.
const char* dataOf(const std::string& text) { return text.c_str() + (text.size() > 1 ? 2 : 1); }

struct UnitPhonemeName {
    std::string name;
    bool wordEnd;  // written with "-" after it
};

// "U a b- c": names of at most 5 characters separated by a blank or "-".
std::vector<UnitPhonemeName> unitPhonemes(const char* data) {
    std::vector<UnitPhonemeName> names;
    std::string name;
    for (const char* at = data;; ++at) {
        if (*at == 0 || *at == ' ' || *at == '-') {
            // Empty names are dropped, so "a b- c" gives a, b with its word end, and c: the blank
            // after the "-" closes no name. The zero at the end closes the last name before the
            // loop stops.
            if (!name.empty()) names.push_back({name.substr(0, FON_PHONEME_NAME_MAX), *at == '-'});
            name.clear();
            if (*at == 0) break;
        } else {
            name += *at;
        }
    }
    return names;
}

// Gives null instead of throwing, and zeroed elements. The zeros matter: names and demiphones that
// no line fills stay null or empty, and a half-read database can be freed.
template <typename T>
T* allocate(size_t count) {
    return new (std::nothrow) T[count]();
}

// What the previous line was, for the order rules.
enum class Record { kNone, kCount, kFile, kUnit, kLabels, kClass, kDemiphone };

// Reads one index in a single pass: version, counts, allocation, then record() for each line and
// finish(). The state carries over from line to line and is not reset, so a reader serves for one
// index. It keeps the path and the context by pointer and reference, and both must outlive it. The
// database leaves it only when all checks have passed.
class IndexReader {
public:
    IndexReader(const char* path, const UnitIndexContext& context) : path_(path), c_(context) {}

    SNVResult read(const std::vector<IndexLine>& lines, UnitDatabasePtr* out) {
        if (lines.empty()) return fail("File \"%s\" has no valid info\n");
        if (SNVResult r = checkVersion(lines[0].text)) return r;
        size_t first = 1;
        uint32_t units = 0, phonemes = 0;
        // Counts over all lines first. The result stands in for a missing count line and also
        // limits what a present one can allocate.
        countUnits(lines, &units, &phonemes);
        declaredUnits_ = units;
        declaredPhonemes_ = phonemes;
        // A count line is accepted only as the second line; anywhere else its letter is an unknown
        // label. With "N 10,40" over 3 units, room is made for 3 and finish() fails because 3 is
        // not 10. With "N 2,40", the third unit is refused by startUnit.
        if (lines.size() > 1 && !lines[1].text.empty() && lines[1].text[0] == 'N') {
            readCounts(lines[1].text, &declaredUnits_, &declaredPhonemes_);
            prev_ = Record::kCount;
            first = 2;
        }
        // The lines can fill no more than they hold: a damaged count asks for
        // no more than that, and fails at the end as any wrong count does.
        if (SNVResult r = allocate(std::min(units, declaredUnits_), std::min(phonemes, declaredPhonemes_))) return r;
        for (size_t n = first; n < lines.size(); ++n) {
            if (SNVResult r = record(lines[n])) return r;
        }
        if (SNVResult r = finish(lines.back().number)) return r;
        *out = std::move(db_);
        return SNV_OK;
    }

private:
    SNVResult fail(const char* format) {
        SNVReport(SNV_LOG_ERROR, c_.log, format, path_);
        return SNV_ERR_CAT_FORMAT;
    }
    SNVResult fail(const char* format, int32_t line) {
        SNVReport(SNV_LOG_ERROR, c_.log, format, path_, line);
        return SNV_ERR_CAT_FORMAT;
    }
    void lineFault(const char* format, int32_t line) { SNVReport(SNV_LOG_RESERVED, c_.log, format, path_, line); }

    SNVResult checkVersion(const std::string& text) {
        const bool given = text.rfind("VERSION=", 0) == 0;
        // Position 8 is the first character after "VERSION=". Only that one is compared, so
        // "VERSION=6.1" is judged by its 6 alone.
        if (given && text.size() > 8 && text[8] == SNV_LIBRARY_MAJOR_VERSION[0]) return SNV_OK;
        SNVReport(SNV_LOG_ERROR, c_.log, "TTS version (%s) is not compatible with \"%s\" version (%s)\n",
                  SNV_LIBRARY_MAJOR_VERSION, path_, given ? text.c_str() + 8 : "NULL");
        return SNV_ERR_CAT_FORMAT;
    }

    // "N 66,120" gives 66 and 120. Without a comma the phoneme number keeps the value counted from
    // the lines.
    static void readCounts(const std::string& text, uint32_t* units, uint32_t* phonemes) {
        const char* at = text.c_str() + 1;
        char* end = nullptr;
        *units = static_cast<uint32_t>(std::strtoul(at, &end, 10));
        if (*end == ',') *phonemes = static_cast<uint32_t>(std::strtoul(end + 1, nullptr, 10));
    }

    // Splits the names with the same function as startUnit, so the phonemes counted here are those
    // stored later. An empty line is harmless, since its first character reads as zero.
    static void countUnits(const std::vector<IndexLine>& lines, uint32_t* units, uint32_t* phonemes) {
        for (const IndexLine& line : lines) {
            if (line.text[0] != 'U') continue;
            ++*units;
            *phonemes += static_cast<uint32_t>(unitPhonemes(dataOf(line.text)).size());
        }
    }

    // unitCount and phonemeTotal are set to the allocated sizes, and startUnit uses them as its
    // limits. Each phoneme gets two demiphone places, a left and a right one.
    SNVResult allocate(uint32_t units, uint32_t phonemes) {
        db_.reset(new (std::nothrow) dbunita{});
        if (!db_) return outOfMemory();
        db_->path = cat::allocate<char>(std::strlen(path_) + 1);
        db_->units = cat::allocate<CatUnitRecord>(units);
        db_->phonemes = cat::allocate<CatUnitPhoneme>(phonemes);
        db_->demiphones = cat::allocate<CatDemiphone>(size_t{2} * phonemes + 1);
        if (!db_->path || !db_->units || !db_->phonemes || !db_->demiphones) return outOfMemory();
        std::strcpy(db_->path, path_);
        db_->unitCount = units;
        db_->phonemeTotal = phonemes;
        return SNV_OK;
    }

    SNVResult outOfMemory() {
        SNVReport(SNV_LOG_ERROR, c_.log, "Out of memory\n");
        return SNV_ERR_CAT_MEMORY;
    }

    SNVResult record(const IndexLine& line) {
        // Each case sets prev_ before it checks the order, so the earlier value is kept here. A
        // break out of the switch means a line in the wrong place; accepted lines return.
        const Record before = prev_;
        switch (line.text[0]) {
            case 'F':
                prev_ = Record::kFile;
                // A file line cannot follow a unit line directly: F, U, F fails at the second F.
                if (before == Record::kFile || before == Record::kUnit) break;
                return keepFileName(dataOf(line.text));
            case 'U':
                prev_ = Record::kUnit;
                if (before == Record::kUnit) break;
                return startUnit(line);
            case 'P':
                prev_ = Record::kLabels;
                // Labels and class may come in either order. Both need a unit, a label or a class
                // line just before them, so unitsSeen_ is at least 1 when they index the current
                // unit.
                if (before != Record::kUnit && before != Record::kClass) break;
                return readLabels(line);
            case 'S':
                prev_ = Record::kClass;
                if (before != Record::kUnit && before != Record::kLabels) break;
                // An empty class line keeps the default class set by startUnit; of a longer text
                // only the first character counts.
                if (*dataOf(line.text))
                    db_->units[unitsSeen_ - 1].classLetter = static_cast<uint8_t>(*dataOf(line.text));
                return SNV_OK;
            case 'D':
            case 'L':
            case 'R':
                prev_ = Record::kDemiphone;
                // After a new file name a unit must start first. The test on unitsSeen_ covers an
                // index that begins with a demiphone line.
                if (before == Record::kCount || before == Record::kFile || unitsSeen_ == 0) break;
                // Faults in a demiphone line are logged and the line is skipped; they do not end
                // the read.
                readDemiphone(line);
                return SNV_OK;
            default: return fail("Unknown label in file \"%s\" at line %d\n", line.number);
        }
        return fail("Syntax error in file \"%s\" at line %d\n", line.number);
    }

    // Units after an F line take its name until the next F line; units of
    // one name share its text.
    SNVResult keepFileName(const char* name) {
        // The name in use is repeated, so no copy is made and the next units go on sharing the
        // same pointer. Only the current name is compared: a name that returns after another one
        // gets a text of its own.
        if (fileName_ && std::strcmp(fileName_, name) == 0) {
            pendingName_.reset();
            return SNV_OK;
        }
        // Made at the first F line, so an index without any has a null unitNames, and units before
        // that line have null entries.
        if (!db_->unitNames) {
            db_->unitNames = cat::allocate<char*>(db_->unitCount);
            if (!db_->unitNames) return outOfMemory();
        }
        pendingName_.reset(cat::allocate<char>(std::strlen(name) + 1));
        if (!pendingName_) return outOfMemory();
        std::strcpy(pendingName_.get(), name);
        return SNV_OK;
    }

    SNVResult startUnit(const IndexLine& line) {
        if (unitsSeen_ == db_->unitCount) return fail("Too many speech units in file \"%s\" at line %d\n", line.number);
        const std::vector<UnitPhonemeName> names = unitPhonemes(dataOf(line.text));
        // A unit that would run past the counted phonemes ends the read here.
        if (names.size() > db_->phonemeTotal - phonemesStored_)
            return fail("Wrong number of phonemes in file \"%s\" at line %d\n", line.number);
        const uint32_t unit = unitsSeen_++;
        // The cast to 16 bits loses nothing, since a line of at most 513 characters cannot hold
        // that many names.
        db_->units[unit] = {phonemesStored_, static_cast<uint16_t>(names.size()), CAT_DEFAULT_UNIT_CLASS};
        // Ownership passes from the reader to the database here. The next line must store the
        // pointer, since freeUnitDatabase finds the texts only through unitNames.
        if (pendingName_) fileName_ = pendingName_.release();
        if (fileName_) db_->unitNames[unit] = fileName_;
        wordEnds_.clear();
        for (const UnitPhonemeName& n : names) {
            db_->phonemes[phonemesStored_++] = {SNVPhonemeCode(c_.phonemes, n.name.c_str()), CAT_NO_LABEL};
            wordEnds_.push_back(n.wordEnd ? kWordEndMark : 0);
        }
        labelled_ = false;
        // With zero here the first demiphone of a unit is not compared with the last one of the
        // unit before.
        demiphonesInUnit_ = 0;
        return SNV_OK;
    }

    SNVResult readLabels(const IndexLine& line) {
        const CatUnitRecord& unit = db_->units[unitsSeen_ - 1];
        uint32_t read = 0;
        for (const char* at = dataOf(line.text); *at; ++read) {
            // Labels beyond the unit's phonemes are counted but not stored, so the comparison
            // below can report them without a write past the unit.
            if (read < unit.phonemeCount)
                db_->phonemes[unit.firstPhoneme + read].label = static_cast<uint8_t>(SNVLabelCode(*at));
            // One blank after a label is optional: "P xy" and "P x y" both give two labels. A
            // second blank would be read as a label itself.
            if (*++at == ' ') ++at;
        }
        if (read != unit.phonemeCount) {
            SNVReport(SNV_LOG_ERROR, c_.log,
                      "Prosodic labels and phonemes does not match in file \"%s\" at line %d (i=%d Nfonemi=%d)\n",
                      path_, line.number, static_cast<int>(read), static_cast<int>(unit.phonemeCount));
            return SNV_ERR_CAT_FORMAT;
        }
        labelled_ = true;
        return SNV_OK;
    }

    // The language's labelling of a unit that its index gives no labels.
    void labelUnit(const CatUnitRecord& unit) {
        // One place more than there are phonemes, so that the codes end with FON_CODE_END; the
        // labels get a closing zero to match.
        std::vector<uint8_t> codes(unit.phonemeCount + 1, FON_CODE_END);
        std::vector<uint8_t> labels = wordEnds_;
        labels.push_back(0);
        for (uint32_t i = 0; i < unit.phonemeCount; ++i) codes[i] = db_->phonemes[unit.firstPhoneme + i].code;
        // The labeller works in place: labels goes in with the word-end marks and comes back with
        // the label codes. It works on a copy, and only the unit's own phonemes are copied back.
        c_.labeller(codes.data(), labels.data(), static_cast<char>(unit.classLetter), c_.phonemes);
        for (uint32_t i = 0; i < unit.phonemeCount; ++i) db_->phonemes[unit.firstPhoneme + i].label = labels[i];
        labelled_ = true;
    }

    void readDemiphone(const IndexLine& line) {
        const CatUnitRecord& unit = db_->units[unitsSeen_ - 1];
        // Done at the first demiphone line, when a P line would have been read and the class
        // letter is known. It also has to come before markGap, which overwrites the codes the
        // labeller reads. A unit without demiphone lines stays unlabelled.
        if (!labelled_ && c_.labeller) labelUnit(unit);
        DemiphoneLine d;
        // A skipped line leaves the last position as it was, so the next good line no longer
        // follows on and the gap is marked there.
        if (const char* reason = parseDemiphoneLine(line.text.c_str(), lastEnd_, &d)) {
            SNVReport(SNV_LOG_RESERVED, c_.log, "%s in file \"%s\" at line %d\n", reason, path_, line.number);
            return;
        }
        if (d.phoneme >= unit.phonemeCount) {
            lineFault("Phonetic array outbound index in file \"%s\" at line %d\n", line.number);
            return;
        }
        if (demiphonesInUnit_ > 0 && !followsOn(d)) {
            lineFault("Unsorted offset in file \"%s\" at line %d\n", line.number);
            markGap(unit, d);
        }
        const uint32_t phoneme = unit.firstPhoneme + d.phoneme;
        // Left halves take even places and right halves odd ones: phoneme 2 of a unit that starts
        // at 10 has its right half at 2 * 12 + 1 = 25.
        db_->demiphones[2 * phoneme + (d.right ? 1 : 0)] = {d.start, CatPackDemiphone(d.duration, d.pitch)};
        lastEnd_ = d.start + d.duration;
        lastPhoneme_ = d.phoneme;
        lastRight_ = d.right;
        ++demiphonesInUnit_;
    }

    // The next half (the right half of the same phoneme, or the left half of
    // the next one), starting where the previous one ended.
    bool followsOn(const DemiphoneLine& d) const {
        const uint32_t phoneme = lastRight_ ? lastPhoneme_ + 1 : lastPhoneme_;
        return d.start == lastEnd_ && d.phoneme == phoneme && d.right != lastRight_;
    }

    // The phonemes between the two demiphones are no longer whole: they are
    // offered only where the unknown code is asked for.
    void markGap(const CatUnitRecord& unit, const DemiphoneLine& d) {
        // After the right half of 1, a left half of 4 marks 2 and 3, and a right half of 4 marks 4
        // too, because its left half is missing. If only the start is off between a right half and
        // the next left half, the range is empty and nothing is marked. The upper end stays within
        // the unit, as readDemiphone has checked d.phoneme.
        const uint32_t from = lastRight_ ? lastPhoneme_ + 1 : lastPhoneme_;
        const uint32_t to = d.right ? d.phoneme + 1 : d.phoneme;
        for (uint32_t p = from; p < to; ++p) db_->phonemes[unit.firstPhoneme + p].code = FON_CODE_UNKNOWN;
    }

    SNVResult finish(int32_t lastLine) {
        if (unitsSeen_ != declaredUnits_)
            return fail("Wrong number of speech units in file \"%s\" at line %d\n", lastLine);
        if (phonemesStored_ != declaredPhonemes_)
            return fail("Wrong number of phonemes in file \"%s\" at line %d\n", lastLine);
        // A missing phoneme table counts as zero codes, and the number is never below
        // FON_CODE_FIRST_PHONEME. The lists are built last because markGap may change codes up to
        // the final line.
        const uint32_t codes = c_.phonemes ? c_.phonemes->count : 0;
        return buildCandidateLists(db_.get(), codes < FON_CODE_FIRST_PHONEME ? FON_CODE_FIRST_PHONEME : codes, c_.log);
    }

    const char* path_;
    const UnitIndexContext& c_;
    UnitDatabasePtr db_;
    Record prev_ = Record::kNone;
    uint32_t declaredUnits_ = 0;  // by the count line, else as many as the lines hold
    uint32_t declaredPhonemes_ = 0;
    uint32_t unitsSeen_ = 0;
    uint32_t phonemesStored_ = 0;
    char* fileName_ = nullptr;             // held by the record's units
    std::unique_ptr<char[]> pendingName_;  // an F line's name until its unit starts
    std::vector<uint8_t> wordEnds_;
    bool labelled_ = false;
    uint32_t demiphonesInUnit_ = 0;
    uint32_t lastEnd_ = 0;
    uint32_t lastPhoneme_ = 0;
    bool lastRight_ = false;
};

}  // namespace

// The old database is dropped first, so after a failure the caller holds none.
SNVResult readUnitIndex(UnitDatabasePtr* database, const char* path, const UnitIndexContext& context) {
    database->reset();
    std::vector<IndexLine> lines;
    if (SNVResult r = readLines(path, context.log, &lines)) return r;
    return IndexReader(path, context).read(lines, database);
}

void freeUnitDatabase(dbunita* database) {
    if (!database) return;
    if (database->unitNames) {
        for (uint32_t u = 0; u < database->unitCount; ++u) {
            char* name = database->unitNames[u];
            // Units that share a text stand next to each other, so it is deleted at the first unit
            // of its run: with A, A, B that is at units 0 and 2. Null entries belong to units
            // without a name or never reached.
            if (name && (u == 0 || database->unitNames[u - 1] != name)) delete[] name;
        }
    }
    freeCandidateLists(database);
    delete[] database->unitNames;
    delete[] database->path;
    delete[] database->units;
    delete[] database->phonemes;
    delete[] database->demiphones;
    delete database;
}

}  // namespace cat
