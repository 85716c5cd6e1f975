#pragma once
// One HTTP POST, in flight or finished, with its outcome: the status code, the response body or
// an error text. Made by HttpClient::Post, which fills it in while the frames run; whoever asked
// for it keeps the shared pointer and reads it, or waits for it in a timed routine:
//
//   auto request = http.Post(url, body, "text/plain; charset=utf-8");
//   co_await WaitForResponse(request);
//   if (!request->Succeeded()) log.Info(request->Error());
//
// Main thread only.

#include <memory>
#include <string>

#include "engine/time/routine.h"

namespace engine {

class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    /// Finished, successfully or not; nothing changes afterwards.
    bool Done() const { return done_; }
    /// Finished with a 2xx answer.
    bool Succeeded() const { return done_ && error_.empty(); }
    /// The server's status code; 0 while pending or when no answer came.
    long StatusCode() const { return status_; }
    /// The answer's body, whatever its status (complete once Done).
    const std::string& ResponseBody() const { return response_; }
    /// Why it failed (the transfer's error, or the status the server gave); empty otherwise.
    const std::string& Error() const { return error_; }
    const std::string& Url() const { return url_; }

    /// A line for the log: method, address without user name, password or query, and state.
    /// Never holds the request's body.
    std::string Describe() const;

private:
    friend class HttpClient;
    void Finish(long status, std::string error);

    std::string url_;
    std::string response_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
};

/// Resumes the routine at the first routine point at which the request is done.
inline WaitUntil WaitForResponse(std::shared_ptr<const HttpRequest> request) {
    return WaitUntil([request = std::move(request)] { return request->Done(); });
}

}  // namespace engine
