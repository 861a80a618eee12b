/*
 * Compares the version held by the connection with the newest one the remote configuration lists
 * for this platform, and raises the update notice when it is behind. Awake wires the buttons and
 * then hands over to the base class, whose subscription and Start call OnConfigsLoaded. A document
 * can also change the ad pause, whether or not an update is due.
 */
#include "menus/NewVersionChecker.h"

#include "data/AdsController.h"
#include "data/DataModel.h"
#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/PromotionsState.h"
#include "menus/ScreenManager.h"
#include "net/MultiplayerController.h"

namespace menus {

void NewVersionChecker::Awake() {
  if (updateButton) update_ = updateButton->onClick.Subscribe([this] { UpdateBtnClick(); });
  if (noThanksButton) noThanks_ = noThanksButton->onClick.Subscribe([this] { NoThanksBtn(); });
  RemoteConfigListener::Awake();
}

void NewVersionChecker::OnConfigsLoaded(const std::string& document) {
  engine::World& w = world();
  const ScreenManager* screens = ScreenManager::instance(w);
  // A document that arrives while another screen is current is dropped whole, its ad pause
  // included.
  if (!screens || !screens->IsINMainMenu()) return;
  const auto config = PromotionsState::Read(document);
  if (!config || config->Apps.empty()) return;
  const bool iOS = data::DataModel::isIOS(w);
  // An entry without an AdsPeriod leaves the pause as it was.
  if (const data::RemoteConfig::App* us = config->FindApp(PromotionsState::APP_ID); us && us->AdsPeriod)
    data::AdsController::SetAdsPauseTime(*us->AdsPeriod, w);
  const net::MultiplayerController* connection = net::MultiplayerController::instance(w);
  // The comparison is strict, so equal versions raise nothing; a document never hides a notice
  // already up.
  if (connection && connection->serviceGameVersion < config->NewestVersion(PromotionsState::APP_ID, iOS))
    ShowPrompt(true);
}

void NewVersionChecker::UpdateBtnClick() {
  const data::DataModel* catalog = data::DataModel::instance(world());
  if (!catalog) return;
  // The catalogue's own store page (a store app's link, not the web's), shown as the rating prompt's is.
  const std::string& page = data::DataModel::isIOS(world()) ? catalog->gameUrlIOS : catalog->gameUrlAndroid;
  if (linkLabel && !page.empty()) linkLabel->text = data::InterfaceText(world(), "open_link", page);
}

void NewVersionChecker::NoThanksBtn() {
  ShowPrompt(false);
}

void NewVersionChecker::ShowPrompt(bool show) {
  // Only the child is switched, so this component's own object stays as it is.
  if (engine::Transform* prompt = transform().GetChild(0)) prompt->gameObject().SetActive(show);
}

}  // namespace menus
