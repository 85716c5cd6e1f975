#pragma once
// The client event bus: parts of the client announce events of a fixed set of types
// (ClientEventType) to listener objects, so that a button and the panel it opens need not know
// each other. One per process, reached through GlobalObject<EventManager>::Instance() and kept
// until the process ends.
//
// Listeners are compared by identity and called newest first. A listener may unregister itself
// while it is being called; one registered during a dispatch is called from the next dispatch on.
// The bus does not own its listeners: each unregisters before it is destroyed. Main thread only.

#include <any>
#include <map>
#include <span>
#include <vector>

#include "common/global_object.h"
#include "sdk/client_event_listener.h"
#include "sdk/client_event_type.h"

namespace Corvel {

class EventManager : public Plinth::Orrery::GlobalObject<EventManager> {
public:
    /// Adds `listener` to the list of `type`. A listener already there stays once, and the info
    /// line "The listener(<listener>) has been registered for Client Event(<type>)." is logged.
    void RegisterClientEventListener(ClientEventType type, IClientEventListener& listener);
    /// Takes `listener` out of the list of `type`; silent when it is not there.
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener& listener);
    /// Calls every listener of `type`, the last registered first, each with `param`.
    void DispatchClientEvent(ClientEventType type, std::span<const std::any> param = {});

private:
    // Per type, its listeners in registration order; a type's list stays once made.
    std::map<ClientEventType, std::vector<IClientEventListener*>> clientEventListener_;
};

}  // namespace Corvel
