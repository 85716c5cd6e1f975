// The start-up login request's reply: the bytes are the raw HTTP response of a server on
// 127.0.0.1 that this target runs. The game's HTTP client posts the request as the game does and
// the game's reply handling (LogLoginReply) writes the outcome to a log. Whatever the server
// sends, the request must end within its time limit, and every line it gives the log must be a
// single line of well-formed UTF-8 without control characters, so that a reply can't forge log
// lines or garble stderr, the file log or the console.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/log/log.h"
#include "framework/utf16.h"
#include "fuzz/fuzz_support.h"
#include "game/login_reply.h"
#include "tests/support/loopback_server.h"

namespace {

/// Well-formed UTF-8 with no C0 control character and no DEL.
bool PrintableLine(const std::string& line) {
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return framework::Utf8ToUtf16Le(line).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool direct = setenv("no_proxy", "127.0.0.1", 1) == 0;  // no proxy between
    static test::LoopbackServer server;
    (void)direct;
    server.SetAnswer(std::string(fuzz::AsText(data, size)));

    engine::Log log;
    log.SetEchoToStderr(false);
    std::vector<std::string> lines;
    engine::LogSubscription listening =
        log.OnLineMainThread([&](const engine::LogLine& line) { lines.push_back(line.message); });
    {
        // A client of its own each time: no connection is kept from one input to the next.
        engine::HttpClient http;
        auto request =
            http.Post(server.Url(), "{username:rider,password:secret}", "text/plain", 2.0);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!request->Done()) {
            fuzz::Require(std::chrono::steady_clock::now() < limit,
                          "the request ends within its time limit");
            http.BeginFrame();
            server.Poll();
        }
        server.Drop();
        LogLoginReply(*request, {"secret"}, log);
        fuzz::Require(lines.size() == (request->Succeeded() ? 1u : 2u),
                      "a reply gives one log line, a failure two");
    }
    for (const std::string& line : lines) {
        fuzz::Require(PrintableLine(line), "a logged reply is one printable line");
        fuzz::Require(line.find("secret") == std::string::npos,
                      "a logged reply never holds the request's password");
    }
    return 0;
}
