#pragma once
// HTTP POST requests for the game, on libcurl's multi interface (in the web build, the browser's
// fetch): transfers advance a little in every frame's BeginFrame (in the browser, between frames)
// and a frame never waits for the network. Only http:// and https://
// addresses are accepted. Destroying the client cancels what is still pending (those requests
// end with an error). Add it with Engine::AddSystem; main thread only. Request bodies are never
// written to the log.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/app/engine_system.h"
#include "engine/http/http_request.h"

namespace engine {

class HttpClient : public EngineSystem {
public:
    /// Whole-request limit, in seconds, unless a request asks for another.
    static constexpr double kDefaultTimeout = 10.0;
    /// Limit for establishing the connection (capped by the request's own limit).
    static constexpr double kConnectTimeout = 5.0;
    /// The longest reply body kept: a longer one fails the request, so that no server can fill
    /// the game's memory.
    static constexpr std::size_t kMaxResponseBytes = 1 << 20;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends body to url with the given Content-Type. A bad address, scheme, content type or
    /// timeout gives a request that is done at once with the reason in Error(). The client and
    /// the caller share the request: it stays readable after the client is gone, and a request
    /// nobody reads any more still runs to its end.
    std::shared_ptr<const HttpRequest> Post(const std::string& url, std::string body,
                                            const std::string& contentType,
                                            double timeoutSeconds = kDefaultTimeout);
    int PendingCount() const { return static_cast<int>(transfers_.size()); }

    /// Advances the transfers without blocking and finishes those that are complete.
    void BeginFrame() override;

private:
    struct Transfer;
    /// curl's body callback: appends to the transfer's reply up to kMaxResponseBytes.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* transfer);
    void Complete(void* easy, int result);

    void* multi_;  // CURLM*, made with the first request; none on the web
    std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL* or fetch
};

}  // namespace engine
