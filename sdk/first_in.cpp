#include "sdk/first_in.h"

#include "bridge/sdk_bridge.h"
#include "common/global_object_manager.h"
#include "common/text_prompt.h"
#include "engine/app/engine.h"
#include "engine/scene/world.h"
#include "sdk/privacy_policy_tool.h"
#include "sdk/sdk_manager.h"

namespace {
constexpr double kBannerDelay = 2.0;  // scaled seconds after the login request
constexpr const char* kLoginFailed = "登录失败，请稍后重试";
}  // namespace

void FirstIn::Awake() {
    // The handlers outlive this object when it stays behind in the first scene: they hold on to
    // the log and the bridge only, which last as long as the engine.
    bridge::SdkBridge& sdk = bridge::SdkBridge::Of(GetEngine());
    engine::Log& log = GetEngine().GetLog();
    sdk.SetOnLoginSucceeded([&log, &sdk] {
        log.Info("登录成功,进入游戏...");
        sdk.SetLoggedIn(true);
    });
    sdk.SetOnLoginFailed([&log] {
        log.Error("登录失败！");
        // Told to the player in the middle of whatever scene is up.
        if (TextPrompt* prompt = TextPrompt::Instance) {
            prompt->ShowText(prompt->GetTransform().Parent(), kLoginFailed);
        }
    });
    sdk.SetOnInitialised([&log] { log.Info("初始化成功，登录游戏"); });
    sdk.SetOnInitialisationFailed([&log] { log.Info("SDK初始化失败！"); });

    if (!sdk.LoggedIn()) {
        SDKManager::Instance(GetWorld()).Login();
        sdk.SetLoginShown(true);
        StartRoutine(wait());
        Plinth::Orrery::GlobalObjectManager::Retain(Object());
    }
    PrivacyPolicyTool::LoadUserAgreement(GetEngine().GetApplication(), log);
}

engine::Routine FirstIn::wait() {
    co_await engine::WaitSeconds{kBannerDelay};
    SDKManager::Instance(GetWorld()).ShowBanner("0");
}
