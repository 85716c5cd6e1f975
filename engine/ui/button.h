#pragma once
// A UI button: clicks when a press that began on it is released over it while it is
// interactable; the click listeners run in the order they were added (see listeners.h for
// changes made while they run). A press the button takes is hidden from the game's pointer input.

#include <functional>

#include "engine/ui/listeners.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
public:
    ListenerId AddClickListener(std::function<void()> listener) {
        return clicked_.Add(std::move(listener));
    }
    void RemoveClickListener(ListenerId id) { clicked_.Remove(id); }
    void RemoveAllClickListeners() { clicked_.Clear(); }
    int ClickListenerCount() const { return clicked_.Count(); }

protected:
    void Click() override { clicked_.Invoke(); }

private:
    Listeners<> clicked_;
};

}  // namespace engine
