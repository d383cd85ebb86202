/*
 * Stands in for a media writer by writing each call down as a line of text instead of producing
 * sound. The writers share one process-wide record, which also holds the names of calls that are
 * to fail. A test puts names into that set, runs the code that uses a writer, then takes the lines
 * in the order the calls were made. Lines and failures outlive the writer that met them, so clear
 * has to run between tests that must not affect each other.
 */
#include "plat/testing/recording_media_writer.h"

namespace plat::testing {

namespace {

class RecordingMediaWriter final : public MediaWriter {
public:
    RecordingMediaWriter() { note("create", ""); }
    ~RecordingMediaWriter() override { note("release", ""); }
    bool prepare(uint32_t rate) override { return note("prepare", std::to_string(rate)); }
    bool openNetworkSink(const std::string& address, uint16_t port, uint32_t maxClients,
                         std::string* hostUrl) override {
        const std::string where = (address.empty() ? "" : address + ":") + std::to_string(port);
        if (hostUrl)
            *hostUrl = "http://" + (address.empty() ? std::string("localhost") : address) + ":" + std::to_string(port);
        return note("sink", where + " for " + std::to_string(maxClients));
    }
    void closeNetworkSink() override { note("close sink", ""); }
    bool setOutputFile(const std::string& name) override { return note("file", name); }
    bool beginWriting() override { return note("begin", ""); }
    bool writeSamples(const int16_t*, size_t count, int64_t time) override {
        return note("write", std::to_string(count) + " at " + std::to_string(time));
    }
    bool endWriting() override { return note("end", ""); }

private:
    // The line is added before the failure is looked up, so a refused call is recorded as well.
    // The lookup uses the bare call name without arguments, such as "write".
    static bool note(const std::string& call, const std::string& arguments) {
        MediaWriterRecord& r = mediaWriterRecord();
        std::lock_guard<std::mutex> guard(r.lock);
        r.calls.push_back(arguments.empty() ? call : call + " " + arguments);
        return r.failing.count(call) == 0;
    }
};

}  // namespace

void MediaWriterRecord::clear() {
    std::lock_guard<std::mutex> guard(lock);
    calls.clear();
    failing.clear();
}

// Swapping empties the record in the same locked step, so a call from another thread lands either
// in this result or in the next.
std::vector<std::string> MediaWriterRecord::taken() {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> all;
    all.swap(calls);
    return all;
}

MediaWriterRecord& mediaWriterRecord() {
    static MediaWriterRecord record;
    return record;
}

std::unique_ptr<MediaWriter> recordingMediaWriter() { return std::make_unique<RecordingMediaWriter>(); }

}  // namespace plat::testing
