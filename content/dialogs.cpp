/*
 * Builds a scene's dialogs on one canvas and registers them by type with the stack that sits on
 * that canvas. DialogRoot makes the full-screen root with its dialog component, DialogFrame adds
 * the shade, card and texts, and YesNo or BuildDialogs adds the answer buttons. The dialog
 * components receive pointers to these parts, and the buttons' own callbacks stay empty. Buttons
 * elsewhere reach a dialog through the stack and its type, so BuildDialogs has to run before
 * AddDialogButton or BuildEvaluationPanel can be given its result.
 */
#include "content/dialogs.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "framework/dialog_stack.h"
#include "framework/template_buttons.h"
#include "sdk/evaluation_panel.h"
#include "sdk/game_dialogs.h"

namespace content {

namespace {

using engine::Vec2;
namespace pal = palette;

constexpr Vec2 kCardSize{860.0f, 680.0f};
// Two of these at -200 and 200 span -370 to -30 and 30 to 370: 60 between them and 60 to either
// edge of the 860-wide card.
constexpr Vec2 kAnswer{340.0f, 140.0f};
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};

/// The parts every dialog has: a root taking every press, the dim shade, the card with a title
/// and a message. Returns the card.
engine::SceneObject& DialogFrame(UiKit& ui, framework::Dialog& dialog, const std::string& title,
                                 const std::string& message, engine::Text** titleText = nullptr,
                                 engine::Text** messageText = nullptr) {
    // The dialog component already sits on its root, so the root's name can serve as the prefix
    // for the parts, as in RateDialogCard.
    engine::SceneObject& root = dialog.Object();
    const std::string& name = root.Name();
    // The shade is created before the card so that it lies behind it.
    dialog.shade = &ui.Fill(root, name + "Shade", kDim);
    auto& card = ui.Panel(root, name + "Card", {0.0f, 0.0f}, kCardSize, pal::kInk, 48.0f);
    dialog.card = &card.GetRect();
    engine::Text& t = ui.Label(card.Object(), name + "Title", title, {0.0f, -50.0f}, 72, pal::kGold,
                               kTop, {kCardSize.x - 80.0f, 110.0f});
    engine::Text& m = ui.Label(card.Object(), name + "Message", message, {0.0f, 40.0f}, 48,
                               pal::kWhite, kCentre, {kCardSize.x - 120.0f, 260.0f});
    // Both out pointers are optional: YesNo leaves them null, while the message dialog passes its
    // own fields to keep hold of its texts.
    if (titleText) {
        *titleText = &t;
    }
    if (messageText) {
        *messageText = &m;
    }
    return card.Object();
}

/// A dialog's root object under the canvas: full screen, shown, taking every press.
template <typename T>
T& DialogRoot(UiKit& ui, engine::SceneObject& canvas, const char* name) {
    engine::PanelGroup& group = ui.Screen(canvas, name);
    group.SetAlpha(1.0f);
    group.SetInteractable(true);
    group.SetBlocksInput(true);
    return group.Object().AddComponent<T>();
}

// T has to be a framework::Dialog with noButton and yesButton fields. The refusing answer goes on
// the left, the accepting one on the right.
template <typename T>
T& YesNo(UiKit& ui, engine::SceneObject& canvas, const char* name, const std::string& title,
         const std::string& message, const std::string& yes, const std::string& no) {
    T& dialog = DialogRoot<T>(ui, canvas, name);
    engine::SceneObject& card = DialogFrame(ui, dialog, title, message);
    // A std::string, because two C strings can't be joined with +.
    const std::string n = name;
    dialog.noButton = &ui.Button(
        card, n + "No", no, {-200.0f, 60.0f}, kAnswer, pal::kViolet, [] {}, kBottom);
    dialog.yesButton = &ui.Button(
        card, n + "Yes", yes, {200.0f, 60.0f}, kAnswer, pal::kLime, [] {}, kBottom);
    return dialog;
}

}  // namespace

SceneDialogs BuildDialogs(engine::World& world, const std::optional<MessageText>& message) {
    UiKit ui(world);
    SceneDialogs out;
    engine::SceneObject& canvas = ui.Canvas("DialogCanvas", kDialogSortOrder);
    out.canvas = &canvas;
    auto& stack = canvas.AddComponent<framework::DialogStack>();
    out.stack = &stack;

    // The type given here is the key AddDialogButton uses later, so each dialog is registered
    // under a type of its own.
    stack.Register(framework::DialogType::RateGame,
                   YesNo<RateDialog>(ui, canvas, "RateDialog", "喜欢摩托翻转吗？",
                                     "如果玩得开心，给我们一个好评吧！你的支持是我们更新的动力。",
                                     "去评分", "以后再说"));
    stack.Register(framework::DialogType::QuitGame,
                   YesNo<QuitGameDialog>(ui, canvas, "QuitGameDialog", "退出游戏",
                                         "确定要退出摩托翻转吗？", "退出", "再玩一会"));

    // Without a message neither the dialog nor its registration exists, so no button of that scene
    // should ask for the Message type.
    if (message) {
        auto& ok = DialogRoot<OkDialog>(ui, canvas, "OkDialog");
        // The addresses of the dialog's own text pointers go in, and DialogFrame points them at
        // the new labels.
        engine::SceneObject& card =
            DialogFrame(ui, ok, message->title, message->message, &ok.title, &ok.message);
        ok.okButton = &ui.Button(
            card, "OkDialogOk", "好的", {0.0f, 60.0f}, kAnswer, pal::kCyan, [] {}, kBottom);
        stack.Register(framework::DialogType::Message, ok);
    }
    return out;
}

engine::Button& AddDialogButton(UiKit& ui, engine::SceneObject& parent, const std::string& name,
                                const std::string& label, Vec2 position, Vec2 size,
                                engine::Color face, framework::DialogStack& dialogs,
                                framework::DialogType type, Anchor anchor) {
    engine::Button& button = ui.Button(
        parent, name, label, position, size, face, [] {}, anchor);
    auto& opener = button.Object().AddComponent<framework::ButtonShowDialog>();
    // The button keeps a plain pointer, so the stack has to live as long as the button does.
    opener.dialogs = &dialogs;
    opener.dialogType = type;
    opener.showOption = framework::DialogShow::ReplaceCurrent;
    return button;
}

engine::SceneObject& BuildEvaluationPanel(const SceneDialogs& dialogs) {
    // The world is taken from the canvas, so dialogs must come from BuildDialogs: a default
    // SceneDialogs has a null canvas.
    UiKit ui(dialogs.canvas->GetWorld());
    auto& panel = ui.Panel(*dialogs.canvas, "EvaluationPanel", {0.0f, 0.0f}, {760.0f, 520.0f},
                           pal::kInk, 48.0f);
    engine::SceneObject& object = panel.Object();
    ui.Label(object, "EvaluationText", "觉得摩托翻转好玩吗？", {0.0f, 110.0f}, 56);
    // This panel isn't registered with the stack. The caller gets its object and has to keep it to
    // reach the panel.
    auto& evaluation = object.AddComponent<EvaluationPanel>();
    evaluation.EvaluationBtn = &ui.Button(object, "EvaluationBtn", "好评", {-170.0f, -110.0f},
                                          {300.0f, 130.0f}, pal::kLime, [] {});
    evaluation.CloseBtn = &ui.Button(object, "EvaluationCloseBtn", "关闭", {170.0f, -110.0f},
                                     {300.0f, 130.0f}, pal::kViolet, [] {});
    return object;
}

}  // namespace content
