/*
 * Puts one fixed sentence into the text, whatever came before.
 */
#include "game/funny_facts_controller.h"

#include "engine/ui/text.h"

void FunnyFactsController::NewFunnyFact() {
    T_Funny_Fact->SetText("乘坐60英里/小时（95公里/小时）的汽车需要不到6个月的时间到月球");
}
