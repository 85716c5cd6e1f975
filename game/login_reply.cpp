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

/// One escaped line of what the server sent, every form of the password masked before and after
/// escaping (escaping can spell it out, e.g. a newline as "\n"). Should the line still hold one
/// (made of masks and what lies around them), none of it is logged.
std::string SafeLine(std::string raw, const std::vector<std::string>& passwords) {
    for (const std::string& password : passwords) {
        raw = Masked(std::move(raw), password);
    }
    std::string line = engine::EscapeLogText(raw);
    for (const std::string& password : passwords) {
        line = Masked(std::move(line), password);
    }
    for (const std::string& password : passwords) {
        if (!password.empty() && line.find(password) != std::string::npos) {
            return "(the reply held the password; not logged)";
        }
    }
    return line;
}

}  // namespace

void LogLoginReply(const engine::HttpRequest& request, const std::vector<std::string>& passwords,
                   engine::Log& log) {
    if (request.Succeeded()) {
        log.Info(SafeLine(request.ResponseBody(), passwords));
    } else {
        log.Info(SafeLine(request.Describe(), passwords));
        log.Info(SafeLine(request.Error(), passwords));
    }
}
