// The Windows Media writer as the ASF destination uses it: mono 16-bit
// samples in, ASF out (a file, or an HTTP stream through a network sink).
// Calls come from one thread at a time; the writer never calls back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class MediaWriter {
public:
    virtual ~MediaWriter() = default;  // ends writing and closes the sink
    // Fixes the input: mono 16-bit samples at rate Hz. False for a rate the
    // encoder does not take.
    virtual bool prepare(uint32_t rate) = 0;
    // Opens a sink that serves the ASF stream over HTTP on port of address
    // (an IPv4 address; empty: every interface) to at most maxClients
    // clients; hostUrl becomes "http://<address or host name>:<port>". False
    // when the port cannot be opened there.
    virtual bool openNetworkSink(const std::string& address, uint16_t port, uint32_t maxClients,
                                 std::string* hostUrl) = 0;
    virtual void closeNetworkSink() = 0;
    // The file the next writing goes to (file mode, no sink open).
    virtual bool setOutputFile(const std::string& name) = 0;
    // Starts one ASF stream; false when its output cannot be opened.
    virtual bool beginWriting() = 0;
    // count samples whose first is at time (100-ns units since beginWriting).
    virtual bool writeSamples(const int16_t* samples, size_t count, int64_t time) = 0;
    // Completes the stream; false when what was written did not all get out.
    virtual bool endWriting() = 0;
};

using MediaWriterFactory = std::unique_ptr<MediaWriter> (*)();

}  // namespace plat
