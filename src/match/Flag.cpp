/*
 * Moves a flag between home, carried and dropped, with the owner deciding and every client
 * applying the result. Trigger callbacks lead through Touch to a call on the view; OnSetFlagBusyR
 * and OnDropR then change carried_, myOwner and isOnBase, and LateUpdate keeps a carried flag
 * above its carrier. carried_ is kept apart from myOwner so that a carrier who has vanished,
 * leaving myOwner null, can still be told from a free flag.
 */
#include "match/Flag.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "core/IGameMessageLogger.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/CaptureFlagModeManager.h"
#include "match/FlagPoint.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace match {

namespace {

core::TeamID OtherTeam(core::TeamID team) {
  return team == core::TeamID::TeamA ? core::TeamID::TeamB : core::TeamID::TeamA;
}

// Needed before clamping: std::clamp hands a NaN back unchanged, and an infinity would put the
// flag on the map's limit.
bool Finite(const engine::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Flag::Awake() {
  // Taken before any rescaling, since SetScale multiplies this value and not the current scale.
  baseScale_ = transform().localScale();
  view_ = GetComponent<service::NetViewComponent>();
  if (!view_) {
    world().logger().Write(engine::LogLevel::Error,
                           "Flag on \"" + gameObject().name() + "\" has no NetView: nobody can take it");
    return;
  }
  view_->On("SetFlagBusy", core::RpcFrom::Owner,
            std::function<void(int32_t)>([this](int32_t ownerId) { OnSetFlagBusyR(ownerId); }));
  // Accepted from anybody because any client may be the one that notices the carrier's end;
  // OnDropR checks the claim against its own state.
  view_->On("OnDropR", core::RpcFrom::Anybody, std::function<void()>([this] { OnDropR(); }));
  view_->SetStreamHandlers(
      [this](core::StreamWriter& out) { out.Write(transform().position()); },
      [this](core::StreamReader& in) {
        engine::Vec3 position;
        // The read comes first, so the value is taken from the stream even when a carried flag
        // ignores it.
        if (!in.Read(position) || !Finite(position) || carried_) return;
        const auto clamp = [](float v) { return std::clamp(v, -MAP_LIMIT, MAP_LIMIT); };
        transform().SetPosition({clamp(position.x), clamp(position.y), clamp(position.z)});
      });
}

void Flag::Start() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::CaptureFlag) {
    gameObject().SetActive(false);
    return;
  }
  if (!rb) rb = GetComponent<engine::Rigidbody>();
  // Tells a newcomer who carries the flag. The call goes to everybody, and for clients that
  // already have this carrier it sets the same state again.
  playerJoined_ = GameController::PlayerJoined(world()).Subscribe([this](character::CharacterMotor&) {
    character::CharacterMotor* carrier = myOwner.Get();
    if (carried_ && carrier && IsOwnedLocally() && view_) {
      view_->RPC("SetFlagBusy", core::RpcTarget::All, static_cast<int32_t>(carrier->ViewId()));
    }
  });
  // The period is over: home on every client, without a call.
  matchFinished_ = GameController::MatchFinidhed(world()).Subscribe([this] { SetFlagBusy(NO_OWNER); });
  StartRoutine(TintWhenReady());
}

engine::Routine Flag::TintWhenReady() {
  co_await engine::Until([this] { return FlagPoint::LocalPlayerKnown(world()); });
  co_await engine::NextFrame();
  if (meshRenderer) meshRenderer->color = FlagPoint::TeamTint(world(), myTeam);
}

bool Flag::IsOwnedLocally() const {
  return view_ && view_->IsOwnedLocally();
}

// Looked up on first need and kept; the search runs again if the reference no longer resolves.
CaptureFlagModeManager* Flag::Manager() {
  if (!manager_) {
    const auto managers = world().FindObjectsOfType<CaptureFlagModeManager>();
    if (!managers.empty()) manager_ = managers.front();
  }
  return manager_.Get();
}

// ---- Carrying ----

void Flag::LateUpdate() {
  if (!carried_) return;
  character::CharacterMotor* carrier = myOwner.Get();
  if (!carrier || !carrier->IsAlive()) {
    // Each client seeing this sends the call, perhaps for several frames until carried_ clears;
    // OnDropR ignores the surplus.
    Drop();
    return;
  }
  transform().SetPosition(carrier->transform().position() + engine::Vec3(0, CARRY_HEIGHT, 0));
}

void Flag::Drop() {
  if (view_) view_->RPC("OnDropR", core::RpcTarget::All);
}

void Flag::OnDropR() {
  // A flag that is not carried here, or whose carrier is alive here, is no one's to drop.
  const character::CharacterMotor* carrier = myOwner.Get();
  // A drop call that arrives late, after a living character has taken the flag again, therefore
  // changes nothing.
  if (!carried_ || (carrier && carrier->IsAlive())) return;
  carried_ = false;
  myOwner = nullptr;
  isOnBase = false;
  SetScale(1);
  // Just the owner frees the body; the other clients take the resting position from the stream.
  if (rb && IsOwnedLocally()) {
    rb->SetIsKinematic(false);
    // Without gravity and without the carrier's walk it stays where it fell.
    rb->SetVelocity(engine::Vec3::Zero());
  }
}

// ---- Touches (the owner's alone) ----

void Flag::OnTriggerEnter(engine::Collider& other) {
  Touch(other);
}

void Flag::OnTriggerStay(engine::Collider& other) {
  Touch(other);
}

// The mark set by GoHome lasts until the next physics step, when touches count again.
void Flag::FixedUpdate() {
  sentHome_ = false;
}

void Flag::Touch(engine::Collider& other) {
  // Sent home in this physics step: the step's remaining touches are where the flag was.
  if (!IsOwnedLocally() || sentHome_) return;
  engine::GameObject& touching = other.gameObject();
  if (touching.CompareTag(FlagPoint::FLAG_POINT_TAG)) {
    if (const auto* point = touching.GetComponent<FlagPoint>()) TouchFlagPoint(point->team);
  } else if (touching.CompareTag(PLAYER_TAG)) {
    if (auto* character = touching.GetComponent<character::CharacterMotor>()) TouchCharacter(*character);
  }
}

void Flag::TouchFlagPoint(core::TeamID pointTeam) {
  character::CharacterMotor* carrier = myOwner.Get();
  if (!carried_ || !carrier || !carrier->IsAlive()) return;
  // An opponent carrying the flag through its own base point changes nothing; a carrier of the
  // flag's team returns it.
  if (pointTeam == myTeam) {
    if (carrier->myTeam == myTeam) GoHome();
    return;
  }
  // The flag's team decides the credit, not the carrier's: a TeamA flag counts for TeamB. Reported
  // before GoHome, whose call clears the carrier.
  if (CaptureFlagModeManager* manager = Manager()) manager->OnFlagCaptured(OtherTeam(myTeam), *carrier);
  GoHome();
}

void Flag::TouchCharacter(character::CharacterMotor& character) {
  if (carried_ || !character.IsAlive()) return;
  // Away from home, the flag's own team may pick it up too, which is how it gets carried back.
  if (isOnBase && character.myTeam == myTeam) return;
  if (view_) view_->RPC("SetFlagBusy", core::RpcTarget::All, static_cast<int32_t>(character.ViewId()));
}

void Flag::GoHome() {
  // Set along with the move, because a character touched at the old place in this same step could
  // otherwise take the flag straight from home.
  sentHome_ = true;
  transform().SetPosition(initPos);
  if (view_) view_->RPC("SetFlagBusy", core::RpcTarget::All, static_cast<int32_t>(NO_OWNER));
}

// ---- Everybody ----

void Flag::OnSetFlagBusyR(int ownerId) {
  // The carrier's own client tells its player of a capture: home again, carried by the other team.
  const GameController* controller = GameController::instance(world());
  // Checked before SetFlagBusy, which clears the carrier. The period's end calls SetFlagBusy
  // directly and so shows no message.
  const character::CharacterMotor* carrier = myOwner.Get();
  if (ownerId == NO_OWNER && carried_ && carrier && controller && controller->OurPlayer.Get() == carrier &&
      carrier->myTeam != myTeam) {
    if (auto* line = world().Singleton<core::IGameMessageLogger>()) {
      line->LogMessage(CaptureFlagModeManager::CAPTURE_MESSAGE);
    }
  }
  SetFlagBusy(ownerId);
}

void Flag::SetFlagBusy(int ownerId) {
  if (ownerId == NO_OWNER) {
    PutHome();
    transform().SetPosition(initPos);
  } else {
    const service::NetViewComponent* found = world().Get<service::NetworkClient>().FindView(ownerId);
    auto* carrier = found ? found->GetComponent<character::CharacterMotor>() : nullptr;
    // If the view or its character is not found here, the carrying state stays as it was, though
    // the body settings below still apply.
    if (carrier) {
      myOwner = carrier;
      carried_ = true;
      SetScale(CARRIED_SCALE);
      isOnBase = false;
    }
  }
  // Applies to both home and carried. OnDropR later undoes the kinematic state but not the gravity
  // setting, so a dropped flag hangs in the air.
  if (rb) {
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
  }
  if (hardCollider) hardCollider->SetEnabled(false);
}

// Resets the state alone; SetFlagBusy moves the flag to initPos afterwards.
void Flag::PutHome() {
  carried_ = false;
  myOwner = nullptr;
  SetScale(1);
  isOnBase = true;
}

// Scaling from the base keeps repeated calls from adding up: a base of 2 gives 1 when carried,
// however often it is set, and 2 again when free.
void Flag::SetScale(float scale) {
  transform().SetLocalScale(baseScale_ * scale);
}

}  // namespace match
