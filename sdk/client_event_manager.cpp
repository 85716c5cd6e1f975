// Dispatch walks the live list from its end by index rather than over a copy: a listener that
// takes itself out only moves entries that have already been called, and one added during the
// dispatch lands beyond the starting point. Each index is checked against the current size, so
// even a handler that removes other listeners cannot make the walk read past the list.

#include "sdk/client_event_manager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "diagnostics/composite_format.h"
#include "diagnostics/log.h"

namespace Corvel {

namespace {

// The listener's text form: the name of its class.
std::string ListenerName(const IClientEventListener& listener) {
    const char* mangled = typeid(listener).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

}  // namespace

void EventManager::RegisterClientEventListener(ClientEventType type,
                                               IClientEventListener& listener) {
    std::vector<IClientEventListener*>& listeners = clientEventListener_[type];
    if (std::find(listeners.begin(), listeners.end(), &listener) != listeners.end()) {
        Utility::Log::WriteEngine(
            engine::LogKind::Info,
            Utility::Format("The listener({0}) has been registered for Client Event({1}).",
                            ListenerName(listener), ClientEventTypeName(type)));
        return;
    }
    listeners.push_back(&listener);
}

void EventManager::UnRegisterClientEventListener(ClientEventType type,
                                                 IClientEventListener& listener) {
    auto it = clientEventListener_.find(type);
    if (it == clientEventListener_.end()) {
        return;
    }
    std::vector<IClientEventListener*>& listeners = it->second;
    auto found = std::find(listeners.begin(), listeners.end(), &listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void EventManager::DispatchClientEvent(ClientEventType type, std::span<const std::any> param) {
    auto it = clientEventListener_.find(type);
    if (it == clientEventListener_.end()) {
        return;
    }
    const std::vector<IClientEventListener*>& listeners = it->second;
    for (std::size_t i = listeners.size(); i-- > 0;) {
        if (i < listeners.size()) {
            listeners[i]->OnClientEventHandler(type, param);
        }
    }
}

}  // namespace Corvel
