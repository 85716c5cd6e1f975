// The start-up request's reply handling against a server on 127.0.0.1 that sends raw answers:
// what the server says reaches the log as one escaped line, so it can't forge lines of its own,
// and the password the request carried never reaches the log, even from a server that echoes it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/log/log.h"
#include "game/login_reply.h"
#include "tests/support/loopback_server.h"

namespace {

/// The lines LogLoginReply writes for a request with `password` answered with `answer`, or
/// echoed when there is no answer; `forms` are the password's forms to mask (`password` alone
/// when none are given).
std::vector<std::string> LoggedLines(const std::string& answer,
                                     const std::string& password = "secret",
                                     const std::vector<std::string>& forms = {}) {
    test::LoopbackServer server;
    if (answer.empty()) {
        server.EchoRequests();
    } else {
        server.SetAnswer(answer);
    }
    engine::HttpClient http;
    auto request =
        http.Post(server.Url(), "{username:rider,password:" + password + "}", "text/plain", 5.0);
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
    LogLoginReply(*request, forms.empty() ? std::vector<std::string>{password} : forms, log);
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

TEST(LoginReplyTest, ThePasswordNeverReachesTheLogWhateverTheServerEchoes) {
    EXPECT_EQ(LoggedLines(""), std::vector<std::string>{"{username:rider,password:***}"});
    // Escaping must not spell it out either, nor may the masks around it.
    EXPECT_EQ(LoggedLines("", "a\\nb"), std::vector<std::string>{"{username:rider,password:***}"});
    EXPECT_EQ(LoggedLines(Answer("200 OK", "a\nb"), "a\\nb"), std::vector<std::string>{"***"});
    for (const std::string& line : LoggedLines("", "**")) {
        EXPECT_EQ(line.find("**"), std::string::npos) << line;
    }
    // Sent escaped ("a%2Cb" for "a,b"), it is masked as sent and as set.
    const std::vector<std::string> forms{"a,b", "a%2Cb"};
    EXPECT_EQ(LoggedLines("", "a%2Cb", forms),
              std::vector<std::string>{"{username:rider,password:***}"});
    EXPECT_EQ(LoggedLines(Answer("200 OK", "you said a,b"), "a%2Cb", forms),
              std::vector<std::string>{"you said ***"});
    // A failure's reason phrase may carry it too.
    for (const std::string& line : LoggedLines(Answer("503 secret", "later"))) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

}  // namespace
