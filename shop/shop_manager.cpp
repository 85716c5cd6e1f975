#include "shop/shop_manager.h"

ShopManager::ShopManager() { Instance = this; }

ShopManager::~ShopManager() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void ShopManager::UpdateItemList() {
    for (const auto& refresh : itemViews_) {
        refresh();
    }
}
