// A small HTTP server for tests: a thread on 127.0.0.1, at a port the system
// chooses (or one asked for), that answers every request the same way: 200
// with a body, 404, 302 to the address the body names, nothing at all (it
// accepts and keeps the connection open until the client gives up), 200 with
// a body that never ends (the body over and over, without a length, until the
// client closes), or 200 with a body that trickles (its length given at once,
// then one byte of it every kTrickleMs milliseconds: an answer that takes
// minutes). It records
// each request's line and headers, so that as a proxy it shows what a
// client sent it.
#pragma once
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

class HttpServer {
public:
    enum class Answer { kOk, kNotFound, kSilent, kEndless, kTrickle, kRedirect };
    static constexpr int kTrickleMs = 100;

    // Listens at once; port 0 lets the system choose. listening() says
    // whether the port could be bound.
    explicit HttpServer(Answer answer, std::string body = "", uint16_t port = 0)
        : answer_(answer), body_(std::move(body)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        socklen_t size = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            if (listener_ >= 0) close(listener_);
            listener_ = -1;
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~HttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int connection : silent_) close(connection);
        if (listener_ >= 0) close(listener_);
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool listening() const { return listener_ >= 0; }
    uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT/path" (path without its leading '/').
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }
    // The line and headers of every request received so far, each as sent
    // (lines ending in "\r\n").
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }

private:
    static constexpr int kPollMs = 50;
    static constexpr size_t kMaxHeadBytes = 64 * 1024;
    static constexpr size_t kEndlessBlockBytes = 64 * 1024;

    // Waits until fd can be read or the server stops; false when it stops.
    bool waitReadable(int fd) const {
        pollfd about{fd, POLLIN, 0};
        while (!stop_) {
            const int ready = poll(&about, 1, kPollMs);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
        return false;
    }

    void serve() {
        while (waitReadable(listener_)) {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            const std::string head = readHead(connection);
            {
                std::lock_guard<std::mutex> hold(lock_);
                requests_.push_back(head);
            }
            if (answer_ == Answer::kSilent) {
                silent_.push_back(connection);
                continue;
            }
            if (answer_ == Answer::kEndless) sendEndless(connection);
            else if (answer_ == Answer::kTrickle) sendTrickling(connection);
            else if (answer_ == Answer::kRedirect)
                sendAll(connection, response("302 Found", "moved\n", "Location: " + body_ + "\r\n"));
            else
                sendAll(connection, answer_ == Answer::kOk ? response("200 OK", body_)
                                                           : response("404 Not Found", "no such page\n"));
            close(connection);
        }
    }

    // False when the client went away or the server stops first.
    bool sendAll(int connection, const std::string& bytes) const {
        for (size_t sent = 0; sent < bytes.size();) {
            pollfd about{connection, POLLOUT, 0};
            if (stop_ || poll(&about, 1, kPollMs) < 0) return false;
            if (!(about.revents & POLLOUT)) continue;
            const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    void sendEndless(int connection) const {
        if (!sendAll(connection, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
        std::string block;
        const std::string piece = body_.empty() ? std::string("x") : body_;
        while (block.size() < kEndlessBlockBytes) block += piece;
        while (sendAll(connection, block)) {}
    }

    void sendTrickling(int connection) const {
        const std::string all = response("200 OK", body_);
        const size_t head = all.size() - body_.size();
        if (!sendAll(connection, all.substr(0, head))) return;
        for (size_t at = head; at < all.size() && sendAll(connection, all.substr(at, 1)); ++at) {
            for (int waited = 0; waited < kTrickleMs && !stop_; waited += kPollMs) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            }
        }
    }

    // The request line and headers, up to the blank line that ends them.
    std::string readHead(int connection) const {
        std::string head;
        char block[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes && waitReadable(connection)) {
            const ssize_t n = recv(connection, block, sizeof block, 0);
            if (n <= 0) break;
            head.append(block, static_cast<size_t>(n));
        }
        const size_t end = head.find("\r\n\r\n");
        return end == std::string::npos ? head : head.substr(0, end + 2);
    }

    static std::string response(const std::string& status, const std::string& body, const std::string& headers = "") {
        return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    const Answer answer_;
    const std::string body_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> silent_;  // connections left unanswered; the server thread's own
    mutable std::mutex lock_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace testsupport
