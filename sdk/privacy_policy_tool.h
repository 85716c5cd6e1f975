#pragma once
// The channel's privacy policy and user agreement: two long texts loaded once at start-up (by
// FirstIn) from the game's text resources of the channel's publisher, with the height of the
// scrolling area that shows each, and kept for the whole process. Xiaomi builds carry Ombrin's
// texts, Oppo and Vivo builds Kestrane's, other builds none. Static only; main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Application;
class Log;
}  // namespace engine

class PrivacyPolicyTool {
public:
    PrivacyPolicyTool() = delete;

    static inline std::string UserAgreementContent;
    static inline std::string PrivacyPolicyContent;
    /// Heights, in UI units, of the scrolling areas that show the texts.
    static inline std::int32_t UserAgreementHeight = 0;
    static inline std::int32_t PrivacyPolicyHeight = 0;

    /// The texts of the build's channel: Ombrin's in a Xiaomi build, otherwise Kestrane's in an
    /// Oppo or Vivo build; any other build leaves them as they are.
    static void LoadUserAgreement(const engine::Application& app, engine::Log& log);
    static void LoadOmbrinContent(const engine::Application& app, engine::Log& log);
    static void LoadKestraneContent(const engine::Application& app, engine::Log& log);

private:
    struct TextSet {
        std::string_view privacyPolicy;  ///< text resource names
        std::string_view userAgreement;
        std::int32_t userAgreementHeight;
        std::int32_t privacyPolicyHeight;
    };
    /// A resource that is missing writes an error line naming it and keeps the text loaded
    /// before; the heights are set in any case.
    static void Load(const TextSet& set, const engine::Application& app, engine::Log& log);
};
