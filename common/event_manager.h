#pragma once
// The named event dispatcher: one part of the game announces a change by event name to listeners
// it does not know. Dispatchers are kept by name for the whole process; the game uses the
// "Default" one (EventManager::Instance()) and the event "Theme" (kThemeEvent), whose argument is
// the newly selected road theme index as an int.
//
// A listener is registered under at most one event name per dispatcher: registering it again,
// under any name, writes the error "CSEvent重复侦听" to the engine log and changes nothing.
// A dispatch calls the listeners of its name in registration order, as the list stood when the
// dispatch began; a listener that throws ends the dispatch and the exception reaches the caller.
// Empty event names are ignored by every operation.
//
// The dispatcher does not own the listeners' objects: an object removes its listeners before it
// is destroyed (behaviours in OnDestroy, which the world runs at the end of the frame, never
// during a dispatch). Main thread only.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/event_handler_delegate.h"

/// The event by which the shop announces a new road theme; the argument is the theme index (int).
inline constexpr std::string_view kThemeEvent = "Theme";

class EventManager {
public:
    static constexpr std::string_view DEFAULT = "Default";

    /// The "Default" dispatcher.
    static EventManager& Instance();
    /// The "Default" dispatcher (the dispatcher of no name).
    static EventManager& Get();
    /// The dispatcher of `name`, made on first request; "Default" gives the default one, and the
    /// empty name is a name of its own.
    static EventManager& Get(std::string_view name);

    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void AddEventListener(std::string_view type, const EventHandlerDelegate& listener);
    /// Takes the listener out of the list of `type`. A listener not registered under `type`
    /// stays registered where it is.
    void RemoveEventListener(std::string_view type, const EventHandlerDelegate& listener);
    void DispatchEvent(std::string_view type, const std::any& param = {});
    /// Whether any listener is registered under `type`.
    bool HasEventListener(std::string_view type) const;
    /// Whether `listener` is registered under any name.
    bool HasEventListener(const EventHandlerDelegate& listener) const;
    /// Drops every registration; the dispatcher itself stays.
    void Destory();

private:
    using Registry = std::map<std::string, std::unique_ptr<EventManager>, std::less<>>;
    EventManager() = default;
    /// Every dispatcher by name, made with the "Default" one on first use; never shrinks.
    static Registry& Managers();

    // Per event name, its listeners in registration order; names without listeners have no entry.
    std::map<std::string, std::vector<EventHandlerDelegate>, std::less<>> listerners_;
    // Every listener registered under any name.
    std::unordered_set<EventHandlerDelegate> handlers_;
};
