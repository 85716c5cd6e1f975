/*
 * Wires the panel's two buttons at start, skipping a null reference; only the close button has an
 * effect.
 */
#include "sdk/evaluation_panel.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"

void EvaluationPanel::Start() {
    if (EvaluationBtn) {
        EvaluationBtn->AddClickListener([] {});
    }
    if (CloseBtn) {
        CloseBtn->AddClickListener([this] { CloseEvaluation(); });
    }
}

void EvaluationPanel::CloseEvaluation() {
    Object().SetActive(false);
}
