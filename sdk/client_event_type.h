#pragma once
// The types of event on the client event bus (client_event_manager.h). The numbers are fixed.

#include <cstdint>
#include <string>

namespace Corvel {

enum class ClientEventType : std::int32_t {
    ReturnGame = 0,
    HidenSetingBtn = 1,
    ShowSettingBtn = 2,
    OpenPrivacyPolicyPanel = 3,
    OpenEmailPanel = 4,
    OpenSettingPanel = 5,
    OpenUserAgreementPanel = 6,
};

/// The enumerator's name ("OpenEmailPanel"); a value outside the list gives its number.
std::string ClientEventTypeName(ClientEventType type);

}  // namespace Corvel
