#pragma once
// An HTTP server on 127.0.0.1, for tests and fuzz targets, that answers every connection with the
// same raw bytes, whatever they hold, or echoes each request's body back: it reads the request
// (its headers and as many body bytes as Content-Length says), writes the answer and closes. It
// never blocks: Poll() does what can be done at once, so it runs in the loop that runs the client,
// on one thread.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test {

/// A TCP socket listening on 127.0.0.1 at a port the system picks, which goes to `port`;
/// `typeFlags` are added to socket(2)'s type (SOCK_NONBLOCK, SOCK_CLOEXEC). Throws
/// std::runtime_error when it can't.
inline int ListenOnLoopback(int& port, int typeFlags = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM | typeFlags, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

class LoopbackServer {
public:
    /// Listens on a port the system picks; throws std::runtime_error when it can't.
    LoopbackServer() : listener_(ListenOnLoopback(port_, SOCK_NONBLOCK | SOCK_CLOEXEC)) {}
    ~LoopbackServer() {
        Close(client_);
        Close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(std::string_view path = "/login") const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    /// The bytes the next connections are answered with.
    void SetAnswer(std::string raw) {
        answer_ = std::move(raw);
        echo_ = false;
    }
    /// The next connections are answered "200 OK" with their own request's body.
    void EchoRequests() { echo_ = true; }
    /// The last request read in full.
    const std::string& Request() const { return request_; }

    /// Accepts a connection, reads its request, writes the answer and closes, as far as that
    /// goes without waiting.
    void Poll() {
        if (client_ < 0) {
            client_ = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client_ < 0) {
                return;
            }
            received_.clear();
            sent_ = 0;
            answering_ = false;
        }
        if (!answering_) {
            char buffer[4096];
            ssize_t n;
            while ((n = recv(client_, buffer, sizeof buffer, 0)) > 0) {
                received_.append(buffer, static_cast<std::size_t>(n));
            }
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                Drop();  // the client went before its request was complete
                return;
            }
            if (!RequestComplete()) {
                return;
            }
            request_ = received_;
            answering_ = true;
            if (echo_) {
                const std::string body = request_.substr(request_.find("\r\n\r\n") + 4);
                answer_ = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\n\r\n" + body;
            }
        }
        while (sent_ < answer_.size()) {
            const ssize_t n =
                send(client_, answer_.data() + sent_, answer_.size() - sent_, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    Drop();  // the client hung up in the middle of the answer
                }
                return;
            }
            sent_ += static_cast<std::size_t>(n);
        }
        Drop();
    }

    /// Closes the connection in hand, if any.
    void Drop() { Close(client_); }

private:
    static void Close(int& fd) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }

    bool RequestComplete() const {
        const std::size_t end = received_.find("\r\n\r\n");
        if (end == std::string::npos) {
            return false;
        }
        constexpr std::string_view kLength = "\r\nContent-Length: ";
        const std::size_t at = received_.find(kLength);
        const std::size_t body =
            at == std::string::npos || at > end
                ? 0
                : std::strtoul(received_.c_str() + at + kLength.size(), nullptr, 10);
        return received_.size() >= end + 4 + body;
    }

    int port_ = 0;  // before listener_, which sets it
    int listener_ = -1;
    int client_ = -1;
    std::string answer_;
    std::string received_;
    std::string request_;
    std::size_t sent_ = 0;
    bool answering_ = false;
    bool echo_ = false;
};

}  // namespace test
