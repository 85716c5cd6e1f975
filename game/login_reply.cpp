#include "game/login_reply.h"

#include "engine/http/http_request.h"
#include "engine/log/log.h"
#include "engine/log/log_text.h"

namespace {

constexpr std::string_view kMask = "***";

std::string Masked(std::string text, const std::string& secret) {
    if (secret.empty()) {
        return text;
    }
    for (auto at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kMask.size())) {
        text.replace(at, secret.size(), kMask);
    }
    return text;
}

/// One escaped line of what the server sent, the password masked before and after escaping
/// (escaping can spell it out, e.g. a newline as "\n"). Should the line still hold it (made of
/// masks and what lies around them), none of it is logged.
std::string SafeLine(const std::string& raw, const std::string& password) {
    std::string line = Masked(engine::EscapeLogText(Masked(raw, password)), password);
    if (!password.empty() && line.find(password) != std::string::npos) {
        return "(the reply held the password; not logged)";
    }
    return line;
}

}  // namespace

void LogLoginReply(const engine::HttpRequest& request, const std::string& password,
                   engine::Log& log) {
    if (request.Succeeded()) {
        log.Info(SafeLine(request.ResponseBody(), password));
    } else {
        log.Info(SafeLine(request.Describe(), password));
        log.Info(SafeLine(request.Error(), password));
    }
}
