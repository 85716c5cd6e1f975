// The start-up request's reply handling against a server on 127.0.0.1 that sends raw answers:
// what the server says reaches the log as one escaped line, so it can't forge lines of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/log/log.h"
#include "game/login_reply.h"
#include "tests/support/loopback_server.h"

namespace {

/// The lines LogLoginReply writes for a request answered with `answer`.
std::vector<std::string> LoggedLines(const std::string& answer) {
    test::LoopbackServer server;
    server.SetAnswer(answer);
    engine::HttpClient http;
    auto request = http.Post(server.Url(), "{username:rider,password:secret}", "text/plain", 5.0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->Done() && std::chrono::steady_clock::now() < limit) {
        http.BeginFrame();
        server.Poll();
    }
    engine::Log log;
    log.SetEchoToStderr(false);
    std::vector<std::string> lines;
    auto listening =
        log.OnLineMainThread([&](const engine::LogLine& line) { lines.push_back(line.message); });
    LogLoginReply(*request, log);
    return lines;
}

std::string Answer(const std::string& statusLine, const std::string& body) {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

TEST(LoginReplyTest, TheServersWordsAreLoggedAsOneEscapedLine) {
    struct Case {
        std::string body;
        std::string line;
    };
    const Case cases[] = {
        {"welcome back", "welcome back"},
        {"欢迎", "欢迎"},
        {"ok\n[error] The preference store is damaged",
         "ok\\n[error] The preference store is damaged"},
        {"\x1b[2J\x1b[1;31mhacked\xff\xfe\r\n", "\\x1B[2J\\x1B[1;31mhacked\\xFF\\xFE\\r\\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoggedLines(Answer("200 OK", c.body)), std::vector<std::string>{c.line});
    }

    // A failure logs the request and its error; the reason phrase is the server's too.
    const std::vector<std::string> failed = LoggedLines(Answer("503 Busy \x1b[8m", "later"));
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_TRUE(failed[0].starts_with("HTTP POST http://127.0.0.1:")) << failed[0];
    EXPECT_TRUE(failed[0].ends_with("/login (failed: the server answered 503 Busy \\x1B[8m)"))
        << failed[0];
    EXPECT_EQ(failed[1], "the server answered 503 Busy \\x1B[8m");
}

}  // namespace
