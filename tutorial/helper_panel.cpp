/*
 * Looks up the two buttons and the pop-up by child path in Awake and leads both click listeners to
 * OnClickBtn, which tells the buttons apart by pointer. Listeners are added only when all three
 * parts are found, so a click never acts on a half-wired panel.
 */
#include "tutorial/helper_panel.h"

#include <string_view>

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "sdk/version.h"

namespace {

/// The descendant at a path of child names separated by '/', or nullptr.
engine::SceneObject* FindPath(engine::SceneObject& root, std::string_view path) {
    // "Panel/Image/BtnReturn" goes down one child per round; the last name has no slash, so substr
    // takes the rest and the path becomes empty. A missing child ends the walk with null, and an
    // empty path gives root itself.
    engine::Transform* node = &root.GetTransform();
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node ? &node->Object() : nullptr;
}

engine::Button* ButtonAt(engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* object = FindPath(root, path);
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void HelperPanel::Awake() {
    if (!Version::IsOppo() && !Version::IsVivo()) {
        // Returning before the lookups leaves all three pointers null, which OnClickBtn relies on
        // to do nothing in these builds.
        Object().SetActive(false);
        return;
    }
    m_btnHelp = ButtonAt(Object(), "BtnHelp");
    m_btnReturn = ButtonAt(Object(), "Panel/Image/BtnReturn");
    m_objPanel = FindPath(Object(), "Panel");
    if (!m_btnHelp || !m_btnReturn || !m_objPanel) {
        GetEngine().GetLog().Error("HelperPanel on \"" + Object().Name() +
                                   "\": BtnHelp, Panel and Panel/Image/BtnReturn (with buttons) "
                                   "are needed; the help stays closed");
        return;
    }
    m_btnHelp->AddClickListener([this] { OnClickBtn(m_btnHelp); });
    m_btnReturn->AddClickListener([this] { OnClickBtn(m_btnReturn); });
    m_objPanel->SetActive(false);
}

void HelperPanel::OnClickBtn(const engine::Button* button) {
    // Without the check on button, a null argument would match a button pointer that is still
    // unset.
    if (!m_objPanel || !button) {
        return;
    }
    if (button == m_btnHelp) {
        m_objPanel->SetActive(true);
    } else if (button == m_btnReturn) {
        m_objPanel->SetActive(false);
    }
}
