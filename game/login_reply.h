#pragma once
// What the log keeps of the start-up login request's outcome (GameController::SendGet): the
// server's reply when the request succeeded, otherwise the request's description and its error.
// The reply and the error's reason phrase come from the network, so each goes to the log as one
// escaped line (engine::EscapeLogText): a reply can't forge log lines or garble the console.
// A server may echo the request, so the password the request carried is masked wherever it
// appears in what is logged, in every form it was given (as set, and as sent in the body).

#include <string>
#include <vector>

namespace engine {
class HttpRequest;
class Log;
}  // namespace engine

/// Logs a finished request's outcome as information lines; none of `passwords` (the request's
/// password in each of its forms) reaches the log.
void LogLoginReply(const engine::HttpRequest& request, const std::vector<std::string>& passwords,
                   engine::Log& log);
