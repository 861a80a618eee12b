/*
 * Runs both ends of a kick in one component. On the master client, opening the window builds the
 * rows, and a row's click sends the "KickPlayer" call and starts a delayed removal. On the
 * receiving clients the same call arrives at OnKickPlayer, which shows the alert to the owner of
 * the kicked character. The master role can move during a match, so it is asked for again at each
 * step instead of being stored.
 */
#include "hud/KickOutWindow.h"

#include <functional>

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "hud/KickOutListRow.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace hud {

void KickOutWindow::Awake() {
  view_ = GetComponent<service::NetViewComponent>();
  if (view_) {
    view_->On("KickPlayer", core::RpcFrom::MasterClient,
              std::function<void(int)>([this](int viewId) { OnKickPlayer(viewId); }));
  } else {
    world().logger().Write(engine::LogLevel::Error, "KickOutWindow on \"" + gameObject().name() +
                                                        "\" has no NetView: nobody can be kicked");
  }
  if (openButton) openClicked_ = openButton->onClick.Subscribe([this] { CreatePlayersList(); });
  if (closeButton)
    closeClicked_ = closeButton->onClick.Subscribe([this] {
      if (window) window->SetActive(false);
    });
}

void KickOutWindow::Update() {
  const bool master = IsMasterClient();
  // SetActive is called only when the button's state differs from the role, not every frame.
  if (openButton && openButton->gameObject().activeSelf() != master)
    openButton->gameObject().SetActive(master);
  // Closes a list left open on a client that has just lost the master role.
  if (!master && window && window->activeSelf()) window->SetActive(false);
}

bool KickOutWindow::IsMasterClient() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  return client && client->IsMasterClient();
}

void KickOutWindow::CreatePlayersList() {
  if (!IsMasterClient() || !window) return;
  window->SetActive(true);
  if (!rowsContainer) return;
  // Rows from an earlier opening go first, or players would be listed twice.
  rowsContainer->Clear();
  const match::GameController* controller = match::GameController::instance(world());
  if (!controller) return;
  int index = 0;
  for (const auto& player : controller->Players) {
    const character::CharacterMotor* character = player.Get();
    const core::NetView* view = character ? character->netView() : nullptr;
    // Skipped characters don't advance index, so the shown numbers run 1, 2, 3 without gaps.
    if (!view || view->IsOwnedLocally()) continue;
    engine::GameObject* row = rowsContainer->AddRow();
    if (!row) return;
    // The click keeps plain ids, not pointers, because the character may be gone by the time the
    // row is clicked.
    const int viewId = view->ViewId();
    const int32_t actor = view->OwnerActor();
    KickOutListRow::Attach(*row, ++index, character->playerInfo.name,
                           [this, viewId, actor] { Kick(viewId, actor); });
  }
}

void KickOutWindow::Kick(int viewId, int32_t actor) {
  if (!IsMasterClient() || !view_) return;
  view_->RPC("KickPlayer", core::RpcTarget::All, viewId);
  StartRoutine(RemoveLater(actor));
  if (window) window->SetActive(false);
}

engine::Routine KickOutWindow::RemoveLater(int32_t actor) {
  co_await engine::Seconds(KICK_DELAY);
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  // Both may have changed during the wait: the role may have moved to another client, or the
  // player may have left by itself.
  if (client.IsMasterClient() && client.FindPlayer(actor)) client.Kick(actor);
}

void KickOutWindow::OnKickPlayer(int viewId) {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  if (!client) return;
  const service::NetViewComponent* kicked = client->FindView(viewId);
  // The call goes to All, so each client checks whether the kicked view is its own.
  if (kicked && kicked->IsOwnedLocally() && kickedMeAlert) kickedMeAlert->SetActive(true);
}

}  // namespace hud
