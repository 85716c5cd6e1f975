/*
 * Turns an event type into readable text by a switch over the enumerators.
 */
#include "sdk/client_event_type.h"

namespace Corvel {

std::string ClientEventTypeName(ClientEventType type) {
    switch (type) {
        case ClientEventType::ReturnGame:
            return "ReturnGame";
        case ClientEventType::HidenSetingBtn:
            return "HidenSetingBtn";
        case ClientEventType::ShowSettingBtn:
            return "ShowSettingBtn";
        case ClientEventType::OpenPrivacyPolicyPanel:
            return "OpenPrivacyPolicyPanel";
        case ClientEventType::OpenEmailPanel:
            return "OpenEmailPanel";
        case ClientEventType::OpenSettingPanel:
            return "OpenSettingPanel";
        case ClientEventType::OpenUserAgreementPanel:
            return "OpenUserAgreementPanel";
    }
    // Reached only by a value that matches no enumerator: 7 gives "7". With no default in the
    // switch, a compiler that checks enum switches can point out an enumerator without a case.
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace Corvel
