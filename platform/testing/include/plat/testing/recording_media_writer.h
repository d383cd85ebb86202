// A Windows Media writer that records what it is asked, one line a call, and
// fails the calls a test names. The record outlives the writers: the code
// under test makes and releases them through recordingMediaWriter.
#pragma once
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "plat/media_writer.h"

namespace plat::testing {

struct MediaWriterRecord {
    std::mutex lock;
    std::vector<std::string> calls;  // "prepare 16000", "write 1000 at 0", "begin", ...
    std::set<std::string> failing;   // call names that answer false: "prepare", "begin", ...

    void clear();
    std::vector<std::string> taken();
};

MediaWriterRecord& mediaWriterRecord();
// A MediaWriterFactory.
std::unique_ptr<MediaWriter> recordingMediaWriter();

}  // namespace plat::testing
