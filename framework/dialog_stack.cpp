/*
 * Decides which dialog is on screen. Show applies the option to the current top and then opens the
 * new dialog through ShowNow, or queues it; Close takes a dialog out, animates it away and lets
 * Resume choose what follows. The list of open dialogs changes before the closing animation
 * starts, so a dialog still sliding away no longer counts as open.
 */
#include "framework/dialog_stack.h"

#include <algorithm>
#include <string>

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"

namespace framework {

namespace {
const char* TypeName(DialogType type) {
    switch (type) {
        case DialogType::Pause:
            return "pause";
        case DialogType::QuitGame:
            return "quit";
        case DialogType::RateGame:
            return "rate";
        case DialogType::Message:
            return "message";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}
}  // namespace

void DialogStack::Register(DialogType type, Dialog& dialog) {
    // The replaced dialog leaves the map, where OnDestroy would no longer find it, so its pointer
    // back to the stack is cleared now.
    if (Dialog* earlier = Find(type); earlier && earlier != &dialog) {
        Remove(*earlier);
        earlier->stack_ = nullptr;
    }
    dialogs_[type] = &dialog;
    dialog.stack_ = this;
    dialog.showing_ = false;
    dialog.Object().SetActive(false);
}

Dialog* DialogStack::Find(DialogType type) const {
    auto it = dialogs_.find(type);
    return it == dialogs_.end() ? nullptr : it->second;
}

Dialog* DialogStack::Show(DialogType type, DialogShow option) {
    Dialog* dialog = Find(type);
    if (!dialog) {
        GetEngine().GetLog().Error(std::string("Dialog stack: no ") + TypeName(type) +
                                   " dialog in this scene");
        return nullptr;
    }
    // Keeps a dialog from being listed twice; Remove takes out just one open entry, so a second
    // would stay behind.
    if (IsOpen(*dialog) || std::find(waiting_.begin(), waiting_.end(), dialog) != waiting_.end()) {
        return dialog;
    }
    Dialog* top = Current();
    switch (option) {
        case DialogShow::DontShowIfOthersShowing:
            if (top) {
                return nullptr;
            }
            break;
        case DialogShow::ReplaceCurrent:
            if (top) {
                // Resume is not called here: if A was set aside under B and C replaces B, A stays
                // aside until C closes.
                Remove(*top);
                top->AnimateOut();
            }
            break;
        case DialogShow::Stack:
            if (top) {
                waiting_.push_back(dialog);
                return dialog;
            }
            break;
        case DialogShow::ShowPrevious:
            if (top) {
                // The entry keeps its place in the list, and the mark tells Resume to bring it
                // back once it is on top again.
                open_.back().setAside = true;
                top->AnimateOut();
            }
            break;
        case DialogShow::OverCurrent:
            break;
    }
    ShowNow(*dialog);
    return dialog;
}

bool DialogStack::IsOpen(const Dialog& dialog) const {
    return std::any_of(open_.begin(), open_.end(),
                       [&dialog](const Entry& e) { return e.dialog == &dialog; });
}

void DialogStack::ShowNow(Dialog& dialog) {
    open_.push_back({&dialog});
    dialog.AnimateIn();
}

void DialogStack::Close(Dialog& dialog) {
    // A dialog that was only waiting just leaves the queue: it was never shown, so there is
    // nothing to animate or resume.
    if (Remove(dialog)) {
        dialog.AnimateOut();
        Resume();
    }
}

Dialog* DialogStack::Current() const {
    return open_.empty() ? nullptr : open_.back().dialog;
}

bool DialogStack::Remove(Dialog& dialog) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &dialog), waiting_.end());
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&dialog](const Entry& e) { return e.dialog == &dialog; });
    if (it == open_.end()) {
        return false;
    }
    open_.erase(it);
    return true;
}

void DialogStack::Resume() {
    if (!open_.empty()) {
        // Closing a dialog from beneath the top changes nothing here, since the top one is not
        // marked as set aside.
        if (open_.back().setAside) {
            open_.back().setAside = false;
            open_.back().dialog->AnimateIn();
        }
        return;
    }
    if (!waiting_.empty()) {
        Dialog* next = waiting_.front();
        waiting_.pop_front();
        ShowNow(*next);
    }
}

void DialogStack::Forget(Dialog& dialog) {
    Remove(dialog);
    // Walks the whole map because it is keyed by type, not by dialog; erase returns the next
    // entry, which keeps the iterator valid.
    for (auto it = dialogs_.begin(); it != dialogs_.end();) {
        it = it->second == &dialog ? dialogs_.erase(it) : std::next(it);
    }
}

void DialogStack::OnDestroy() {
    // A dialog that outlives the stack would otherwise call Forget or Close through a dangling
    // pointer.
    for (auto& [type, dialog] : dialogs_) {
        dialog->stack_ = nullptr;
    }
    dialogs_.clear();
    open_.clear();
    waiting_.clear();
}

}  // namespace framework
