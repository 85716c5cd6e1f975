#pragma once
// A UI switch: a click flips it. Its on and off graphics (optional UI elements, usually
// children) are shown and hidden with its state. Value-changed listeners get the new state
// whenever it changes, by a click or by SetIsOn.

#include <functional>

#include "engine/ui/listeners.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectNode;

class Toggle : public Selectable {
public:
    bool IsOn() const { return isOn_; }
    /// Notifies the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// Elements shown while on / while off (either may be null); applied at once.
    void SetGraphics(RectNode* onGraphic, RectNode* offGraphic);

    ListenerId AddValueChangedListener(std::function<void(bool)> listener) {
        return changed_.Add(std::move(listener));
    }
    void RemoveValueChangedListener(ListenerId id) { changed_.Remove(id); }

protected:
    void Click() override { SetIsOn(!isOn_); }

private:
    void ShowGraphics();

    Listeners<bool> changed_;
    UiHandle<RectNode> onGraphic_;
    UiHandle<RectNode> offGraphic_;
    bool isOn_ = true;
};

}  // namespace engine
