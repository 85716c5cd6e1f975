// Removal keeps the two records in step: a listener leaves the set of registered listeners only
// when it really leaves the list of the name it was removed from. Otherwise a removal under a
// wrong name would hide a live registration from the duplicate check, and a second registration
// would make one dispatch call the same listener twice.

#include "common/event_manager.h"

#include <algorithm>

#include "diagnostics/log.h"

EventManager::Registry& EventManager::Managers() {
    static Registry managers = [] {
        Registry made;
        made.emplace(std::string(DEFAULT), std::unique_ptr<EventManager>(new EventManager()));
        return made;
    }();
    return managers;
}

EventManager& EventManager::Instance() {
    static EventManager& defaultManager = Get();
    return defaultManager;
}

EventManager& EventManager::Get() {
    return Get(DEFAULT);
}

EventManager& EventManager::Get(std::string_view name) {
    Registry& managers = Managers();
    auto it = managers.find(name);
    if (it == managers.end()) {
        it = managers.emplace(std::string(name), std::unique_ptr<EventManager>(new EventManager()))
                 .first;
    }
    return *it->second;
}

void EventManager::AddEventListener(std::string_view type, const EventHandlerDelegate& listener) {
    if (type.empty()) {
        return;
    }
    if (handlers_.contains(listener)) {
        Utility::Log::WriteEngine(engine::LogKind::Error, "CSEvent重复侦听");
        return;
    }
    auto it = listerners_.find(type);
    if (it == listerners_.end()) {
        it = listerners_.emplace(std::string(type), std::vector<EventHandlerDelegate>{}).first;
    }
    handlers_.insert(listener);
    it->second.push_back(listener);
}

void EventManager::RemoveEventListener(std::string_view type,
                                       const EventHandlerDelegate& listener) {
    if (type.empty()) {
        return;
    }
    auto it = listerners_.find(type);
    if (it == listerners_.end()) {
        return;
    }
    std::vector<EventHandlerDelegate>& chain = it->second;
    auto last = std::find(chain.rbegin(), chain.rend(), listener);
    if (last == chain.rend()) {
        return;
    }
    chain.erase(std::next(last).base());
    if (chain.empty()) {
        listerners_.erase(it);
    }
    handlers_.erase(listener);
}

void EventManager::DispatchEvent(std::string_view type, const std::any& param) {
    if (type.empty()) {
        return;
    }
    auto it = listerners_.find(type);
    if (it == listerners_.end()) {
        return;
    }
    const std::vector<EventHandlerDelegate> chain = it->second;
    for (const EventHandlerDelegate& listener : chain) {
        listener(param);
    }
}

bool EventManager::HasEventListener(std::string_view type) const {
    return !type.empty() && listerners_.contains(type);
}

bool EventManager::HasEventListener(const EventHandlerDelegate& listener) const {
    return handlers_.contains(listener);
}

void EventManager::Destory() {
    listerners_.clear();
    handlers_.clear();
}
