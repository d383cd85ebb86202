/*
 * Sends one live stream to several HTTP clients from a single server thread. The caller's methods
 * change the clients' state and queued output under lock_, then write a byte to a pipe that ends
 * the thread's poll. The thread does the socket work: it accepts, reads requests, sends what is
 * queued and closes. A client is answered once its request is complete and a stream is running,
 * whichever comes last. After open succeeds, each stream goes through beginStream, addPacket and
 * endStream in that order.
 */
#include "network_sink.h"
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::media {

namespace {

constexpr char kAnswer[] = "HTTP/1.0 200 OK\r\nContent-Type: video/x-ms-asf\r\n\r\n";
constexpr char kBusy[] = "HTTP/1.0 503 Service Unavailable\r\n\r\n";
// A request longer than this is no HTTP request of a player.
constexpr size_t kMaxRequestBytes = 8192;
// A client this many packets behind (seconds of speech at the encoder's bit
// rates) is dropped rather than let the stream pile up for it.
constexpr size_t kMaxPacketsBehind = 16;

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

// The thread must be joined before the descriptors are closed, as it polls them without the lock.
// If open failed there is no thread to join, and descriptors never opened are still -1.
NetworkSink::~NetworkSink() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake();
    if (server_.joinable()) server_.join();
    for (Client& c : clients_) close(c.socket);
    for (int fd : {listener_, wakePipe_[0], wakePipe_[1]})
        if (fd >= 0) close(fd);
}

bool NetworkSink::open(const std::string& address, uint16_t port, uint32_t maxClients) {
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_ANY);
    bound.sin_port = htons(port);
    if (!address.empty() && inet_pton(AF_INET, address.c_str(), &bound.sin_addr) != 1) return false;
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Both pipe ends are non-blocking: wake never waits on a full pipe, and the drain loop in
    // serve ends when the pipe is empty.
    if (listener_ < 0 || pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 || listen(listener_, 16) != 0)
        return false;
    // A client can vanish between poll and accept4; a blocking accept would then stall the thread
    // with the lock held.
    setNonBlocking(listener_);
    port_ = port;
    address_ = address;
    maxClients_ = maxClients;
    server_ = std::thread([this] { serve(); });
    return true;
}

std::string NetworkSink::hostUrl() const {
    if (!address_.empty()) return "http://" + address_ + ":" + std::to_string(port_);
    char host[256] = "localhost";
    gethostname(host, sizeof host - 1);
    return "http://" + std::string(host) + ":" + std::to_string(port_);
}

void NetworkSink::beginStream(std::string header) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        header_ = std::move(header);
        streaming_ = true;
        for (Client& c : clients_)
            if (!c.answered && !c.closing && c.request.find("\r\n\r\n") != std::string::npos) answer(c);
    }
    wake();
}

void NetworkSink::addPacket(const char* bytes, size_t size) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (Client& c : clients_) {
            if (!c.answered || c.closing) continue;
            // With 3200-byte packets the limit is 51200 bytes, an unsent answer included: exactly
            // 51200 still takes another packet, more drops the client. Clearing the output lets
            // serve close the socket on its next round.
            if (c.output.size() > kMaxPacketsBehind * size) {
                c.output.clear();
                c.closing = true;
                continue;
            }
            c.output.append(bytes, size);
        }
    }
    wake();
}

void NetworkSink::endStream() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        streaming_ = false;
        // Clients not yet answered stay connected for the next beginStream.
        for (Client& c : clients_)
            if (c.answered) c.closing = true;
    }
    wake();
}

void NetworkSink::wake() {
    char b = 1;
    if (wakePipe_[1] >= 0) (void)!write(wakePipe_[1], &b, 1);
}

// Called with the lock held.
void NetworkSink::answer(Client& c) {
    c.answered = true;
    c.output = kAnswer + header_;
}

void NetworkSink::acceptClient() {
    int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (clients_.size() >= maxClients_) {
        (void)!send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL);
        close(fd);
        return;
    }
    Client c;
    c.socket = fd;
    clients_.push_back(std::move(c));
}

void NetworkSink::readRequest(Client& c) {
    char buffer[1024];
    ssize_t n = recv(c.socket, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        c.output.clear();
        c.closing = true;
        return;
    }
    // Bytes from an answered client are received and dropped; left in the socket they would make
    // poll return at once every time.
    if (n < 0 || c.answered) return;  // what a client says after its request is not read
    c.request.append(buffer, static_cast<size_t>(n));
    if (c.request.size() > kMaxRequestBytes) {
        c.closing = true;
    } else if (streaming_ && c.request.find("\r\n\r\n") != std::string::npos) {
        answer(c);
    }
}

void NetworkSink::sendOutput(Client& c) {
    ssize_t n = send(c.socket, c.output.data(), c.output.size(), MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
        c.output.clear();
        c.closing = true;
        return;
    }
    if (n <= 0) return;
    // A partial send leaves the rest for the next POLLOUT: with 3200 bytes queued and 1000 taken,
    // 2200 stay.
    c.output.erase(0, static_cast<size_t>(n));
}

void NetworkSink::serve() {
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (stopping_) return;
            clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                          [](const Client& c) {
                                              if (!c.closing || !c.output.empty()) return false;
                                              close(c.socket);
                                              return true;
                                          }),
                           clients_.end());
            fds.assign({{wakePipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
            // POLLOUT is asked for only with output queued; an idle socket is usually writable,
            // and poll would spin.
            for (const Client& c : clients_)
                fds.push_back({c.socket, static_cast<short>(POLLIN | (c.output.empty() ? 0 : POLLOUT)), 0});
        }
        // Polled without the lock so that packets can be queued meanwhile. After EINTR the revents
        // are still zero, so the round handles no socket and the list is built again.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
        char drain[64];
        // Drained before the lock is taken: a wake that comes later leaves its byte for the next
        // poll.
        while (read(wakePipe_[0], drain, sizeof drain) > 0) {}
        std::lock_guard<std::mutex> guard(lock_);
        // The clients polled are the first ones of the list: only the
        // server thread adds or removes clients.
        for (size_t i = 2; i < fds.size(); ++i) {
            Client& c = clients_[i - 2];
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readRequest(c);
            if ((fds[i].revents & POLLOUT) && !c.output.empty()) sendOutput(c);
        }
        if (fds[1].revents & POLLIN) acceptClient();
    }
}

}  // namespace plat::media
