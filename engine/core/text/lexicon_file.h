// Reading a lexicon file: opened through the URL input in text mode (so a
// path may be an address), tested for scrambling, then read line by line.
// Pronunciation lexicons and regular-expression lexicons read the same files
// this way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include "snv/log.h"
#include "snv/url.h"

namespace snv {

class LexiconFile {
public:
    // What log hears of a failed opening: every reason, or only a refusal
    // of the file for what it is or for its size.
    enum class Opening { kEveryReason, kRefusalsOnly };

    // log (may be null) receives why a file or address could not be opened
    // (as opening says) and the line bound when it is reached. namedByText:
    // a text named the file (SonUrlBounds).
    LexiconFile(const char* path, SNVUrlSettings* url, SNVLogContext* log, Opening opening = Opening::kEveryReason,
                bool namedByText = false);

    bool isOpen() const { return stream_ != nullptr; }

    // True, after reporting it into log, when the file is stored scrambled
    // (its first byte has bit 7 set): its lines cannot be deciphered here.
    // Otherwise the file is left at its start.
    bool refuseScrambled(SNVLogContext* log);

    // Reads the next significant line (neither empty nor a comment); false at
    // the end of the file, or once SNV_TEXT_FILE_MAX_LINES lines are read
    // (reported into the log given at opening).
    bool next();
    const char* line() const { return line_; }
    int32_t number() const { return number_; }
    // Whether the line goes on beyond what one read takes.
    bool cut() const;

private:
    static constexpr int kLineSize = 4096;  // longest line read whole

    struct Closer {
        void operator()(SonUrlHandle* handle) const { SonUrlClose(handle); }
    };

    const char* path_;
    SNVLogContext* log_;
    std::unique_ptr<SonUrlHandle, Closer> handle_;
    FILE* stream_ = nullptr;
    char buffer_[kLineSize];
    const char* line_ = nullptr;
    int32_t number_ = 0;
};

}  // namespace snv
