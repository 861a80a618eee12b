/*
 * Hides the menu's interface until the catalogue reports its prefabs loaded, then shows it and
 * destroys the window for good.
 */
#include "menus/LoadingScene.h"

#include "data/DataModel.h"
#include "engine/GameObject.h"

namespace menus {

void LoadingScene::Awake() {
  engine::World& w = world();
  // With the prefabs already loaded there is nothing to wait for, so the same ending runs without
  // a subscription.
  if (data::DataModel::isPrefabsLoaded(w)) {
    OnPrefabsLoaded();
    return;
  }
  if (myWindow) myWindow->SetActive(true);
  if (menuSceneCanvas) menuSceneCanvas->SetActive(false);
  prefabsLoaded_ = data::DataModel::PrefabsLoaded(w).Subscribe([this] { OnPrefabsLoaded(); });
}

void LoadingScene::OnPrefabsLoaded() {
  prefabsLoaded_.Reset();
  if (menuSceneCanvas) menuSceneCanvas->SetActive(true);
  if (myWindow) world().Destroy(*myWindow);
}

}  // namespace menus
