// Serves an ASF stream over HTTP: a listening socket on a port and a server
// thread that answers each client "HTTP/1.0 200 OK" with the stream's header
// and then its packets, whole, as they come. One response per stream: a
// client that connects between two streams waits for the next one, one that
// connects during a stream gets the header and the packets from the next one
// on; at the end of a stream every response ends and its connection closes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat::media {

class NetworkSink {
public:
    NetworkSink() = default;
    ~NetworkSink();
    NetworkSink(const NetworkSink&) = delete;
    NetworkSink& operator=(const NetworkSink&) = delete;

    // Listens on port of address (an IPv4 address; empty: every interface)
    // and starts serving; false when the port cannot be opened there.
    bool open(const std::string& address, uint16_t port, uint32_t maxClients);
    // "http://<address or host name>:<port>".
    std::string hostUrl() const;
    // A new stream starts with this header; the clients waiting get it.
    void beginStream(std::string header);
    // One packet of the stream, for every client of it.
    void addPacket(const char* bytes, size_t size);
    // Ends the stream: each client gets what it still has to get, then its
    // connection closes.
    void endStream();

private:
    struct Client {
        int socket = -1;
        std::string request;  // until the blank line that ends it
        bool answered = false;
        bool closing = false;  // closes once the output is sent
        std::string output;
    };

    void serve();
    void acceptClient();
    void readRequest(Client& c);
    void answer(Client& c);
    void sendOutput(Client& c);
    void wake();

    uint16_t port_ = 0;
    std::string address_;
    uint32_t maxClients_ = 0;
    int listener_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::mutex lock_;  // guards what follows and the clients
    bool streaming_ = false;
    bool stopping_ = false;
    std::string header_;
    std::vector<Client> clients_;
    std::thread server_;
};

}  // namespace plat::media
