/*
 * Counts entries into the main menu and raises the rating prompt when one is due. Awake wires the
 * three buttons, which all close the window, and Start launches a routine that decides once per
 * widget. The launch count and the player's refusal live in the key-value store, so they carry
 * over from one widget to the next.
 */
#include "menus/ReviewGameWidget.h"

#include <string>

#include "data/DataModel.h"
#include "data/LocalizatioManager.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/ScreenManager.h"

namespace menus {

void ReviewGameWidget::Awake() {
  const auto close = [this] {
    if (window) window->SetActive(false);
  };
  if (yesButton) {
    yes_ = yesButton->onClick.Subscribe([this, close] {
      close();
      if (linkLabel) linkLabel->text = data::InterfaceText(world(), "open_link", StorePage());
    });
  }
  if (laterButton) later_ = laterButton->onClick.Subscribe(close);
  if (neverButton) {
    never_ = neverButton->onClick.Subscribe([this, close] {
      world().Get<engine::KeyValueStore>().SetInt(data::StoreKeys::NEVER_ASK_RATE, 1);
      close();
    });
  }
}

void ReviewGameWidget::Start() {
  StartRoutine(AskOnce());
}

std::string ReviewGameWidget::StorePage() const {
  const data::DataModel* catalog = data::DataModel::instance(world());
  if (!catalog) return "";
  return data::DataModel::isIOS(world()) ? catalog->gameUrlIOS : catalog->gameUrlAndroid;
}

engine::Routine ReviewGameWidget::AskOnce() {
  // The current screen is read a frame after Start, not during it.
  co_await engine::NextFrame();
  engine::World& w = world();
  engine::KeyValueStore& store = w.Get<engine::KeyValueStore>();
  const ScreenManager* screens = ScreenManager::instance(w);
  // Leaving here skips the count too, so entries after a refusal or on another screen are not
  // counted.
  if (!screens || !screens->IsINMainMenu() || store.GetInt(data::StoreKeys::NEVER_ASK_RATE) == 1) co_return;
  const int count = store.GetInt(data::StoreKeys::MENU_LAUNCHES_COUNT) + 1;
  store.SetInt(data::StoreKeys::MENU_LAUNCHES_COUNT, count);
  // With a period of 5, counts 5 and 10 are due and 6 is not. Testing for a positive period first
  // also keeps 0 out of the modulo.
  const bool due = askingLauchPeriod == -1 || (askingLauchPeriod > 0 && count % askingLauchPeriod == 0);
  // This also hides a window left active when no prompt is due or the platform has no store page.
  if (window) window->SetActive(due && !StorePage().empty());
}

}  // namespace menus
