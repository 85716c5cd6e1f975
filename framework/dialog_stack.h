#pragma once
// The template's dialog stack: one per scene, a behaviour on the dialogs' canvas. Dialogs are
// registered by type when the scene is built (Register hides them) and opened by type with a
// show option (dialog.h); the stack keeps the open ones in order, bottom to top, and the ones
// waiting their turn (DialogShow::Stack). Closing a dialog brings back the one it had set aside
// (DialogShow::ShowPrevious) when it was on top; once no dialog is open, the first waiting one
// shows.
//
// The stack refers to its dialogs and they to it; whichever is destroyed first tells the other.
// Main thread only.

#include <deque>
#include <map>
#include <vector>

#include "engine/scene/behaviour.h"
#include "framework/dialog.h"

namespace framework {

class DialogStack : public engine::Behaviour {
public:
    /// Makes `dialog` the dialog of `type` (in place of an earlier one) and hides it.
    void Register(DialogType type, Dialog& dialog);
    /// The dialog of `type`, or nullptr.
    Dialog* Find(DialogType type) const;

    /// Opens the dialog of `type` as `option` says. Returns it when it is open or waiting its
    /// turn afterwards, nullptr when it was not opened (another is open and the option says not
    /// to, or none is registered: an error line). A dialog already open or waiting stays as it
    /// is.
    Dialog* Show(DialogType type, DialogShow option = DialogShow::ReplaceCurrent);
    /// Closes `dialog`: it goes, or stops waiting.
    void Close(Dialog& dialog);

    /// The open dialog on top (shown or set aside), or nullptr.
    Dialog* Current() const;
    /// Whether any dialog is open.
    bool IsShowing() const { return !open_.empty(); }

    void OnDestroy() override;

private:
    friend class Dialog;
    struct Entry {
        Dialog* dialog;
        bool setAside = false;  // stepped aside for the one above (ShowPrevious)
    };
    /// Drops every reference to `dialog` (it is being destroyed).
    void Forget(Dialog& dialog);
    bool IsOpen(const Dialog& dialog) const;
    void ShowNow(Dialog& dialog);
    /// Takes `dialog` out of the open and waiting ones; whether it was open.
    bool Remove(Dialog& dialog);
    /// After a close: the top one comes back if it was set aside; the first waiting one shows
    /// once none is open.
    void Resume();

    std::map<DialogType, Dialog*> dialogs_;
    std::vector<Entry> open_;      // bottom to top
    std::deque<Dialog*> waiting_;  // oldest first
};

}  // namespace framework
