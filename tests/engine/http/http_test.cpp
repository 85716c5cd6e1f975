#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "engine/http/http_client.h"
#include "engine/scene/world.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_engine.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;

/// A listening socket on 127.0.0.1 at a port the system picks.
class Listener {
public:
    Listener() : fd_(test::ListenOnLoopback(port_)) {}
    ~Listener() { Close(); }
    void Close() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    int Fd() const { return fd_; }
    std::string Url(const std::string& path = "/login") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int port_ = 0;  // before fd_, which sets it
    int fd_ = -1;
};

/// Answers one POST on its own thread: reads the request with its body, then sends `answer`
/// (or, with an empty answer, keeps the connection open without a word until it goes).
class OneShotServer {
public:
    explicit OneShotServer(std::string answer) : answer_(std::move(answer)) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~OneShotServer() {
        stop_ = true;
        thread_.join();
    }
    std::string Url() const { return listener_.Url(); }
    std::string Request() const {
        std::lock_guard lock(mutex_);
        return request_;
    }

private:
    bool WaitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stop_) {
            if (poll(&p, 1, 10) > 0) {
                return true;
            }
        }
        return false;
    }

    void Serve() {
        if (!WaitReadable(listener_.Fd())) {
            return;
        }
        const int client = accept(listener_.Fd(), nullptr, nullptr);
        std::string received;
        char buffer[4096];
        // Headers, then as many bytes of body as Content-Length says.
        for (;;) {
            const std::size_t end = received.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::size_t at = received.find("Content-Length: ");
                const std::size_t length =
                    at == std::string::npos ? 0 : std::stoul(received.substr(at + 16));
                if (received.size() >= end + 4 + length) {
                    break;
                }
            }
            if (!WaitReadable(client)) {
                break;
            }
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            received.append(buffer, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard lock(mutex_);
            request_ = received;
        }
        if (answer_.empty()) {
            WaitReadable(client);  // until curl hangs up or the test ends
        } else {
            (void)!write(client, answer_.data(), answer_.size());
        }
        close(client);
    }

    Listener listener_;
    std::string answer_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string request_;
    std::thread thread_;
};

std::string Answer(const std::string& statusLine, const std::string& body) {
    return "HTTP/1.1 " + statusLine +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

struct HttpTest : ::testing::Test {
    test::TestEngine engine;
    HttpClient& http = engine->AddSystem(std::make_unique<HttpClient>());

    /// Runs frames until the request is done (at most ten seconds); returns how many ran.
    int FramesUntilDone(const HttpRequest& request) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int frames = 0;
        while (!request.Done() && std::chrono::steady_clock::now() < limit) {
            engine.Frames(1);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
};

TEST_F(HttpTest, PostDeliversTheBodyAndReturnsTheAnswer) {
    OneShotServer server(Answer("200 OK", "welcome back"));
    auto request =
        http.Post(server.Url(), "{username:rider,password:s3cret}", "text/plain; charset=utf-8");
    EXPECT_FALSE(request->Done());
    EXPECT_EQ(request->Describe(), "HTTP POST " + server.Url() + " (pending)");
    FramesUntilDone(*request);

    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->ResponseBody(), "welcome back");
    EXPECT_EQ(http.PendingCount(), 0);
    const std::string sent = server.Request();
    EXPECT_TRUE(sent.starts_with("POST /login HTTP/1.1\r\n")) << sent;
    EXPECT_NE(sent.find("Content-Type: text/plain; charset=utf-8\r\n"), std::string::npos);
    EXPECT_TRUE(sent.ends_with("\r\n\r\n{username:rider,password:s3cret}")) << sent;
}

TEST_F(HttpTest, ErrorStatusFailsWithTheServersReason) {
    OneShotServer server(Answer("404 Not Found", "no such page"));
    auto request = http.Post(server.Url(), "x", "text/plain");
    FramesUntilDone(*request);
    ASSERT_TRUE(request->Done());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->StatusCode(), 404);
    EXPECT_EQ(request->Error(), "the server answered 404 Not Found");
    EXPECT_EQ(request->ResponseBody(), "no such page");
}

TEST_F(HttpTest, AReplyLongerThanTheLimitFailsAndKeepsNothing) {
    const std::string longest(HttpClient::kMaxResponseBytes, 'x');
    OneShotServer fits(Answer("200 OK", longest));
    auto kept = http.Post(fits.Url(), "x", "text/plain");
    FramesUntilDone(*kept);
    ASSERT_TRUE(kept->Succeeded()) << kept->Error();
    EXPECT_EQ(kept->ResponseBody().size(), longest.size());

    OneShotServer tooLong(Answer("200 OK", longest + "x"));
    auto dropped = http.Post(tooLong.Url(), "x", "text/plain");
    FramesUntilDone(*dropped);
    ASSERT_TRUE(dropped->Done());
    EXPECT_FALSE(dropped->Succeeded());
    EXPECT_EQ(dropped->Error(), "the reply is longer than 1048576 bytes");
    EXPECT_TRUE(dropped->ResponseBody().empty());
}

TEST_F(HttpTest, ClosedPortFailsWhileTheFramesRunOn) {
    std::string url;
    {
        Listener closed;
        url = closed.Url();
    }  // nothing listens there any more
    auto request = http.Post(url, "x", "text/plain");
    const int frames = FramesUntilDone(*request);
    ASSERT_TRUE(request->Done());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_NE(request->Error().find("onnect"), std::string::npos) << request->Error();
    EXPECT_GE(frames, 1);
}

TEST_F(HttpTest, SilentServerTimesOutWithoutHoldingUpFrames) {
    OneShotServer server("");
    auto request = http.Post(server.Url(), "x", "text/plain", 0.3);
    const int frames = FramesUntilDone(*request);
    ASSERT_TRUE(request->Done());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    EXPECT_GT(frames, 10);  // 0.3 s passed in frames, not inside one
}

TEST_F(HttpTest, BadRequestsFailAtOnce) {
    struct Case {
        std::string url;
        std::string contentType;
        double timeout;
        const char* mentions;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1/file", "text/plain", 1.0, "unsupported scheme \"ftp\""},
        {"file:///etc/passwd", "text/plain", 1.0, "unsupported scheme \"file\""},
        {"127.0.0.1:8080/login", "text/plain", 1.0, "bad address"},
        {"", "text/plain", 1.0, "bad address"},
        {"http://127.0.0.1/", "text/plain\r\nX-Evil: 1", 1.0, "line break"},
        {"http://127.0.0.1/", "text/plain", 0.0, "timeout"},
        {"http://127.0.0.1/", "text/plain", -1.0, "timeout"},
    };
    for (const Case& c : cases) {
        auto request = http.Post(c.url, "x", c.contentType, c.timeout);
        ASSERT_TRUE(request->Done()) << c.url;
        EXPECT_FALSE(request->Succeeded());
        EXPECT_NE(request->Error().find(c.mentions), std::string::npos)
            << c.url << ": " << request->Error();
    }
    EXPECT_EQ(http.PendingCount(), 0);
}

TEST(HttpRequestTest, DescriptionHidesCredentialsAndQuery) {
    HttpRequest request("http://user:hunter2@example.com:8080/login?token=abc#top");
    EXPECT_EQ(request.Describe(), "HTTP POST http://example.com:8080/login (pending)");
}

TEST_F(HttpTest, RoutineWaitsForTheAnswer) {
    OneShotServer server(Answer("200 OK", "pong"));
    struct Asker : engine::Behaviour {
        HttpClient* http = nullptr;
        std::string url;
        std::string reply;
        engine::Routine Ask() {
            auto request = http->Post(url, "ping", "text/plain");
            co_await engine::WaitForResponse(request);
            reply = request->ResponseBody();
        }
        void Start() override { StartRoutine(Ask()); }
    };
    auto& asker = engine.World().CreateObject("asker").AddComponent<Asker>();
    asker.http = &http;
    asker.url = server.Url();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (asker.reply.empty() && std::chrono::steady_clock::now() < limit) {
        engine.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(asker.reply, "pong");
}

TEST(HttpClientTest, ShutdownCancelsPendingRequests) {
    OneShotServer server("");
    std::shared_ptr<const HttpRequest> request;
    {
        test::TestEngine engine;
        auto& http = engine->AddSystem(std::make_unique<HttpClient>());
        request = http.Post(server.Url(), "x", "text/plain");
        engine.Frames(3);
        EXPECT_FALSE(request->Done());
    }
    ASSERT_TRUE(request->Done());
    EXPECT_NE(request->Error().find("cancelled"), std::string::npos) << request->Error();
}

}  // namespace
