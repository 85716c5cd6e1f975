#include "game/login_reply.h"

#include "engine/http/http_request.h"
#include "engine/log/log.h"
#include "engine/log/log_text.h"

void LogLoginReply(const engine::HttpRequest& request, engine::Log& log) {
    if (request.Succeeded()) {
        log.Info(engine::EscapeLogText(request.ResponseBody()));
    } else {
        log.Info(engine::EscapeLogText(request.Describe()));
        log.Info(engine::EscapeLogText(request.Error()));
    }
}
