#pragma once
// A scene's dialogs: the canvas "DialogCanvas" above the compliance panels, carrying the scene's
// dialog stack, with the rating dialog ("RateDialog": buttons "RateDialogYes", "RateDialogNo"),
// the quit dialog ("QuitGameDialog": "QuitGameDialogYes", "QuitGameDialogNo") and the message
// dialog ("OkDialog": "OkDialogOk"); the buttons that open them, and the game scene's rating
// panel ("EvaluationPanel").

#include <optional>
#include <string>

#include "content/ui_kit.h"
#include "engine/scene/math.h"
#include "framework/dialog.h"

namespace engine {
class Button;
class SceneObject;
class World;
}  // namespace engine

namespace framework {
class DialogStack;
}

namespace content {

inline constexpr int kDialogSortOrder = 600;

/// What the scene's message dialog says.
struct MessageText {
    std::string title;
    std::string message;
};

struct SceneDialogs {
    engine::SceneObject* canvas = nullptr;
    framework::DialogStack* stack = nullptr;
};

/// The message dialog is there only when the scene has something to say.
SceneDialogs BuildDialogs(engine::World& world, const std::optional<MessageText>& message);

/// A button of the neon look that opens the stack's dialog of `type` in place of the one
/// showing.
engine::Button& AddDialogButton(UiKit& ui, engine::SceneObject& parent, const std::string& name,
                                const std::string& label, engine::Vec2 position, engine::Vec2 size,
                                engine::Color face, framework::DialogStack& dialogs,
                                framework::DialogType type, Anchor anchor = kCentre);

/// The small rating panel of the game scene, on the dialog canvas.
engine::SceneObject& BuildEvaluationPanel(const SceneDialogs& dialogs);

}  // namespace content
