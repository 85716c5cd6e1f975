#pragma once
// An object that listens on the client event bus (client_event_manager.h). It registers for each
// type it wants and unregisters before it is destroyed; the bus does not own it.

#include <any>
#include <span>

#include "sdk/client_event_type.h"

namespace Corvel {

class IClientEventListener {
public:
    virtual ~IClientEventListener() = default;
    /// Called for each event of a type this object registered for, with the dispatched type and
    /// the sender's arguments (the senders of this game pass none).
    virtual void OnClientEventHandler(ClientEventType type, std::span<const std::any> param) = 0;
};

}  // namespace Corvel
