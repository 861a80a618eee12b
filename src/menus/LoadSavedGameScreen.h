#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "menus/BaseScreen.h"

namespace engine {
class GameObject;
class ScrollList;
class Text;
}  // namespace engine

namespace menus {

// The saved sandbox layouts (sandbox::GameSavingManager): a row per saved title in saving order, with
// the title and a delete button. A tap on a row starts a Sandbox room named after the title on the
// layout's map, behind the loading indicator; a layout that cannot be loaded (unreadable, naming an
// object the catalogue lacks, on an unknown map) shows its refusal in `messageLabel` and takes the
// indicator down again. Deleting a title removes it from the store and lists the titles again.
//
// Rows are copies of the container's "RowTemplate": "Title" (a text) and "DeleteButton".
class LoadSavedGameScreen : public BaseScreen {
 public:
  engine::ScrollList* container = nullptr;
  engine::Text* messageLabel = nullptr;
  std::vector<engine::GameObject*> rows;

  void Awake() override;
  void OnShow() override;

  void UpdateList();
  void Load(const std::string& title);
  void Remove(const std::string& title);

 private:
  void StartPending();
  void Refused(const std::string& refusal);
  void ShowMessage(const std::string& message);

  // The title to load once the lobby is reached; empty when none waits.
  std::string pending_;
  std::vector<core::Subscription> rowClicks_;
  std::vector<core::Subscription> subscriptions_;
};

}  // namespace menus
