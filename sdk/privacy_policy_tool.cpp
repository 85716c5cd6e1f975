/*
 * Fills the static texts and scroll heights from the text resources that the build's channel
 * selects. LoadUserAgreement picks a publisher's loader, which passes two resource names and two
 * heights to Load, and Load fetches each text through LoadText. The results are left in the
 * class's statics.
 */
#include "sdk/privacy_policy_tool.h"

#include <optional>
#include <string>

#include "engine/app/application.h"
#include "engine/log/log.h"
#include "sdk/version.h"

namespace {

void LoadText(std::string_view name, std::string& into, const engine::Application& app,
              engine::Log& log) {
    // `into` is written only after this check, so a failed lookup cannot blank a text loaded
    // earlier.
    std::optional<std::string> text = app.TextResource(name);
    if (!text) {
        log.Error("PrivacyPolicyTool: the text resource \"" + std::string(name) +
                  "\" is missing (" + (app.ContentPath() / "texts").string() + "/" +
                  std::string(name) + ".txt); the text shown stays as it was");
        return;
    }
    into = std::move(*text);
}

}  // namespace

void PrivacyPolicyTool::LoadUserAgreement(const engine::Application& app, engine::Log& log) {
    if (Version::IsXiaoMi()) {
        LoadOmbrinContent(app, log);
    } else if (Version::IsOppo() || Version::IsVivo()) {
        LoadKestraneContent(app, log);
    }
}

void PrivacyPolicyTool::LoadOmbrinContent(const engine::Application& app, engine::Log& log) {
    // The names go policy first but the heights agreement first: here the agreement gets 16300 and
    // the policy 18100.
    Load({"隐私政策_Ombrin", "用户协议_Ombrin", 16300, 18100}, app, log);
}

void PrivacyPolicyTool::LoadKestraneContent(const engine::Application& app, engine::Log& log) {
    Load({"隐私政策_Kestrane", "用户协议_Kestrane", 16100, 3300}, app, log);
}

void PrivacyPolicyTool::Load(const TextSet& set, const engine::Application& app, engine::Log& log) {
    // The two lookups are independent, so one missing text does not stop the other from being
    // replaced.
    LoadText(set.privacyPolicy, PrivacyPolicyContent, app, log);
    LoadText(set.userAgreement, UserAgreementContent, app, log);
    UserAgreementHeight = set.userAgreementHeight;
    PrivacyPolicyHeight = set.privacyPolicyHeight;
}
