#pragma once
// A list of callbacks for one UI event (button clicks, toggle changes, drags). Listeners may add
// or remove listeners while the event is being dispatched: a removed listener is not called again
// from that moment, an added one is called from the next dispatch on. A listener must not outlive
// what it captures; remove it when its owner can go first. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <typename... Args>
class Listeners {
public:
    ListenerId Add(std::function<void(Args...)> listener) {
        entries_.push_back(std::make_shared<Entry>(Entry{nextId_, std::move(listener)}));
        return nextId_++;
    }
    /// Unknown ids are ignored.
    void Remove(ListenerId id) {
        for (auto& entry : entries_) {
            if (entry->id == id) {
                entry->removed = true;
            }
        }
        Sweep();
    }
    void Clear() {
        for (auto& entry : entries_) {
            entry->removed = true;
        }
        Sweep();
    }
    int Count() const {
        int count = 0;
        for (const auto& entry : entries_) {
            count += entry->removed ? 0 : 1;
        }
        return count;
    }
    void Invoke(Args... args) {
        struct Dispatch {
            Listeners& list;
            explicit Dispatch(Listeners& l) : list(l) { ++list.dispatching_; }
            ~Dispatch() {
                --list.dispatching_;
                list.Sweep();
            }
        } dispatch(*this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Entry> entry = entries_[i];  // stays alive if the list changes
            if (!entry->removed) {
                entry->listener(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::function<void(Args...)> listener;
        bool removed = false;
    };
    void Sweep() {
        if (dispatching_ == 0) {
            std::erase_if(entries_, [](const auto& entry) { return entry->removed; });
        }
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
    int dispatching_ = 0;
};

}  // namespace engine
