/*
 * Ties the world of one client to the objects of its room: local requests act here and send a
 * message, and the handlers apply what the relay reports. One map leads from view ids to
 * components, another remembers the owner of each announced placed view, even while no component
 * is attached for it. Spawned views are built and destroyed with their objects; placed views come
 * through Attach, leave through Detach and outlive the room. Streams flow from WriteStreams on the
 * owner's side to OnState on the others'. EndRoom puts the maps and the id counters back for the
 * next room.
 */
#include "service/client/NetObjects.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/templates/Templates.h"
#include "service/Refusal.h"
#include "service/client/NetValueCodec.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace service {

namespace {

std::string ViewName(int32_t viewId) {
  return "view " + std::to_string(viewId);
}

// The values a view's owner writes for one stream sample.
class SampleWriter : public core::StreamWriter {
 public:
  void Write(const core::NetValue& value) override { values.push_back(value); }
  std::vector<core::NetValue> values;
};

// Walks one decoded sample. It only refers to the values, so the caller's vector must outlive it;
// Peek answers null once they run out.
class SampleReader : public core::StreamReader {
 public:
  explicit SampleReader(const std::vector<core::NetValue>& values) : values_(values) {}

 protected:
  const core::NetValue* Peek() const override { return next_ < values_.size() ? &values_[next_] : nullptr; }
  void Advance() override { ++next_; }

 private:
  const std::vector<core::NetValue>& values_;
  size_t next_ = 0;
};

}  // namespace

NetObjects::NetObjects(NetworkClient& client, engine::World& world) : client_(client), world_(world) {}

// Null for an unknown id and also for an entry whose reference yields no component, so callers
// need not tell the two apart.
NetViewComponent* NetObjects::Find(int32_t viewId) const {
  auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second.Get();
}

// Hands out ids in rotation, skipping those held by a view or by an announced placed view. Returns
// 0, which is no valid id, when a whole block of tries finds none free.
int32_t NetObjects::FreeViewId(bool sceneObject) {
  // Scene objects count down from the top of the scene range, which placed views fill from the bottom.
  for (int tries = 0; tries < VIEW_ID_BLOCK; ++tries) {
    int32_t id;
    if (sceneObject) {
      id = nextSceneId_;
      // Wraps from 1 back to the top, so 0 never comes up.
      nextSceneId_ = nextSceneId_ > 1 ? nextSceneId_ - 1 : VIEW_ID_BLOCK - 1;
    } else {
      // Each actor counts within its own block, so clients choose ids without asking one another.
      // Were the block 1000, actor 3 would use 3000 to 3999, clear of the scene range below 1000.
      id = client_.LocalActor() * VIEW_ID_BLOCK + nextSuffix_;
      nextSuffix_ = (nextSuffix_ + 1) % VIEW_ID_BLOCK;
    }
    if (!Find(id) && !placedOwners_.contains(id)) return id;
  }
  return 0;
}

// Spawns the template and registers its view, which the caller may then fetch from the map by id.
// Null, with nothing registered, when the template gives no object. Owner, creator, group and
// spawn data are left for the caller to set.
engine::GameObject* NetObjects::Build(const std::string& templateName, const Vector3& position,
                                      const Quaternion& rotation, int32_t viewId) {
  engine::GameObject* root =
      engine::Templates::Spawn(world_, templateName, engine::Vec3{position.x, position.y, position.z},
                               engine::Quat{rotation.x, rotation.y, rotation.z, rotation.w});
  if (!root) return nullptr;
  NetViewComponent* view = root->GetComponent<NetViewComponent>();
  // A template may bring its own view component with settings of its own; one is added only where
  // it does not.
  if (!view) view = &root->AddComponent<NetViewComponent>();
  view->viewId = viewId;
  // Separates this view from placed ones: Announce passes it over and EndRoom destroys its object.
  view->spawned_ = true;
  view->templateName_ = templateName;
  views_[viewId] = view;
  return root;
}

// Builds the object here at once and tells the relay afterwards, without waiting for an answer;
// OnSpawnRefused takes it away again if the room will not have it. Null, with nothing sent, when a
// check or the build fails.
engine::GameObject* NetObjects::Instantiate(std::string_view templateName, const engine::Vec3& position,
                                            const engine::Quat& rotation, uint8_t group, Bytes data,
                                            std::optional<OwnershipMode> ownership, bool sceneObject) {
  engine::Logger& log = world_.logger();
  const std::string name(templateName);
  const std::string what = sceneObject ? "scene object " : "object ";
  if (!client_.InRoom()) {
    log.Write(engine::LogLevel::Warning, "cannot spawn " + what + name + ": not in a room");
    return nullptr;
  }
  if (sceneObject && !client_.IsMasterClient()) {
    log.Write(engine::LogLevel::Warning,
              "cannot spawn scene object " + name + ": only the master client spawns scene objects");
    return nullptr;
  }
  if (name.empty() || name.size() > MAX_NAME_LENGTH || data.size() > MAX_SPAWN_DATA) {
    log.Write(engine::LogLevel::Warning, "cannot spawn " + what + Quoted(name) + ": the name must be 1 to " +
                                             std::to_string(MAX_NAME_LENGTH) +
                                             " bytes and the spawn data at most " +
                                             std::to_string(MAX_SPAWN_DATA));
    return nullptr;
  }
  const int32_t viewId = FreeViewId(sceneObject);
  if (viewId == 0) {
    log.Write(engine::LogLevel::Warning, "cannot spawn " + what + name + ": every view id is in use");
    return nullptr;
  }
  // Lives until the method returns, so the owner and the other fields below are set while the
  // batch is still open.
  engine::World::SpawnBatch batch(world_);
  const Vector3 at{position.x, position.y, position.z};
  const Quaternion facing{rotation.x, rotation.y, rotation.z, rotation.w};
  engine::GameObject* root = Build(name, at, facing, viewId);
  if (!root) return nullptr;
  NetViewComponent& view = *views_.at(viewId);
  view.owner_ = client_.LocalActor();
  view.creator_ = client_.LocalActor();
  view.sceneObject_ = sceneObject;
  view.group_ = group;
  // Without an explicit mode the one on the view component stands, and that is what the message
  // carries to the room.
  if (ownership) view.ownership = *ownership;
  // Copied, because the original is moved into the message below.
  view.spawnData_ = data;
  client_.Send(Spawn{.viewId = viewId,
                     .templateName = name,
                     .position = at,
                     .rotation = facing,
                     .group = group,
                     .sceneObject = sceneObject,
                     .ownership = view.ownership,
                     .data = std::move(data)});
  return root;
}

bool NetObjects::Destroy(NetViewComponent& view) {
  engine::Logger& log = world_.logger();
  const int32_t viewId = view.viewId;
  // Comparing the component, not just the id, refuses one that carries an id registered to another
  // view.
  if (!client_.InRoom() || Find(viewId) != &view) {
    log.Write(engine::LogLevel::Warning, "cannot destroy " + ViewName(viewId) + ": not a view of the room");
    return false;
  }
  // As the relay has it: a spawned object is its creator's to remove, a scene object the master's.
  const int remover = view.IsSceneObject() ? client_.MasterClientActor() : view.CreatorActor();
  if (remover != client_.LocalActor()) {
    log.Write(engine::LogLevel::Warning,
              "cannot destroy " + ViewName(viewId) + ": it belongs to actor " + std::to_string(remover));
    return false;
  }
  // The object goes here without waiting for the relay. Should a Destroyed for the same id arrive
  // later, OnDestroyed finds no view and only logs it.
  client_.Send(service::Destroy{.viewId = viewId});
  views_.erase(viewId);
  placedOwners_.erase(viewId);
  world_.Destroy(view.gameObject());
  return true;
}

// Registers a placed view under the id it was given in advance, which must lie in the scene range.
// The first view to hold an id keeps it; a second one is logged and stays unregistered.
void NetObjects::Attach(NetViewComponent& view) {
  const int32_t viewId = view.viewId;
  if (viewId < 1 || viewId >= VIEW_ID_BLOCK) {
    world_.logger().Write(engine::LogLevel::Error, "NetView on " + view.gameObject().name() +
                                                       ": placed view ids are 1 to " +
                                                       std::to_string(VIEW_ID_BLOCK - 1));
    return;
  }
  if (NetViewComponent* other = Find(viewId); other && other != &view) {
    world_.logger().Write(engine::LogLevel::Error, "NetView on " + view.gameObject().name() + ": " +
                                                       ViewName(viewId) + " is already on " +
                                                       other->gameObject().name());
    return;
  }
  views_[viewId] = &view;
  // The relay may have named the owner before this view existed here; OnSpawned keeps it for this
  // moment. Until an owner is known it is 0.
  auto known = placedOwners_.find(viewId);
  view.owner_ = known == placedOwners_.end() ? 0 : known->second;
  Announce(view);
}

void NetObjects::Detach(NetViewComponent& view) {
  auto it = views_.find(view.viewId);
  // The entry goes only if its component is gone or is this one. A view that Attach turned away
  // for a taken id must not unregister the holder when it leaves.
  if (it != views_.end() && (!it->second || it->second.Get() == &view)) views_.erase(it);
}

// Sends the call to the room and, for some targets, runs it here as well. All and AllBuffered run
// here at once, in a room or out of it. AllViaServer does so only out of a room; inside one,
// running it is left to OnCalled, so that it takes its place in the relay's order.
void NetObjects::SendCall(NetViewComponent& view, std::string_view method, CallTarget target,
                          int32_t targetActor, std::vector<core::NetValue> args) {
  engine::Logger& log = world_.logger();
  const std::string name(method);
  if (name.empty() || name.size() > MAX_NAME_LENGTH || args.size() > MAX_ARGS) {
    log.Write(engine::LogLevel::Warning, "call " + Quoted(name) + " on " + ViewName(view.viewId) +
                                             " not sent: the name must be 1 to " +
                                             std::to_string(MAX_NAME_LENGTH) +
                                             " bytes and the arguments at most " + std::to_string(MAX_ARGS));
    return;
  }
  // Out of a room there is no order to wait for.
  const bool runHere = target == CallTarget::All || target == CallTarget::AllBuffered ||
                       (target == CallTarget::AllViaServer && !client_.InRoom());
  // The call leaves before it runs here, so that a call the handler makes in its turn reaches the
  // others after this one, in the order it ran here.
  if (!client_.InRoom()) {
    if (!runHere) log.Write(engine::LogLevel::Debug, "call " + name + " not sent: not in a room");
  } else if (Find(view.viewId) != &view) {
    log.Write(engine::LogLevel::Warning,
              "call " + name + " not sent: " + ViewName(view.viewId) + " is not a view of the room");
  } else {
    client_.Send(Call{.viewId = view.viewId,
                      .method = name,
                      .target = target,
                      .targetActor = targetActor,
                      .args = ToWire(args)});
  }
  // Also reached when nothing was sent, so a view the room does not know still runs the call
  // locally.
  if (runHere) view.Run(name, args, client_.LocalActor(), client_.Time());
}

// Only asks: the owner changes here when OnOwnerChanged reports it.
void NetObjects::RequestOwnership(NetViewComponent& view, OwnershipReason reason) {
  if (!client_.InRoom() || view.IsOwnedLocally()) return;
  client_.Send(service::RequestOwnership{.viewId = view.viewId, .reason = reason});
}

void NetObjects::OnSpawned(const Spawned& m) {
  engine::Logger& log = world_.logger();
  // Announce sends no template name and Instantiate refuses an empty one, so an empty name tells a
  // placed view from a spawned object.
  if (m.templateName.empty()) {
    // A placed view the master client announced.
    placedOwners_[m.viewId] = m.owner;
    if (NetViewComponent* view = Find(m.viewId)) view->owner_ = m.owner;
    return;
  }
  // Build would overwrite the entry in the map, and the object already there could no longer be
  // found by its id.
  if (Find(m.viewId)) {
    log.Write(engine::LogLevel::Warning,
              "spawn of " + m.templateName + " ignored: " + ViewName(m.viewId) + " is already here");
    return;
  }
  engine::World::SpawnBatch batch(world_);
  if (!Build(m.templateName, m.position, m.rotation, m.viewId)) {
    log.Write(engine::LogLevel::Warning, "spawn of " + m.templateName + " as " + ViewName(m.viewId) +
                                             " from actor " + std::to_string(m.sender) +
                                             " could not be built here");
    return;
  }
  NetViewComponent& view = *views_.at(m.viewId);
  // The sender is the creator; for a player who joins late the owner may already be someone else.
  view.owner_ = m.owner;
  view.creator_ = m.sender;
  view.sceneObject_ = m.sceneObject;
  view.group_ = m.group;
  view.ownership = m.ownership;
  view.spawnData_ = m.data;
}

void NetObjects::OnDestroyed(const Destroyed& m) {
  // Done before the view is looked up, since a placed view can be known by its owner alone.
  placedOwners_.erase(m.viewId);
  NetViewComponent* view = Find(m.viewId);
  if (!view) {
    world_.logger().Write(engine::LogLevel::Debug, "destroy of unknown " + ViewName(m.viewId) + " ignored");
    return;
  }
  // The entry goes first, so whatever the destruction sets off already finds the id unregistered.
  views_.erase(m.viewId);
  world_.Destroy(view->gameObject());
}

void NetObjects::OnOwnerChanged(const OwnerChanged& m) {
  // Assigning without the check would add an entry for spawned views too, and FreeViewId would go
  // on treating their ids as taken after they are gone.
  if (placedOwners_.contains(m.viewId)) placedOwners_[m.viewId] = m.owner;
  NetViewComponent* view = Find(m.viewId);
  if (!view) return;
  view->owner_ = m.owner;
  // The new owner's tags have nothing to do with the old one's; a kept tag could make its first
  // states look old.
  view->readTag_.reset();
  view->OwnershipChanged.Invoke(m.owner, m.previousOwner);
}

void NetObjects::OnCalled(const Called& m) {
  engine::Logger& log = world_.logger();
  NetViewComponent* view = Find(m.viewId);
  if (!view) {
    log.Write(engine::LogLevel::Debug,
              "call " + m.method + " for unknown " + ViewName(m.viewId) + " dropped");
    return;
  }
  std::string error;
  std::optional<std::vector<core::NetValue>> args = FromWire(m.args, error);
  if (!args) {
    log.Write(engine::LogLevel::Warning,
              "call " + m.method + " on " + ViewName(m.viewId) + " dropped: " + error);
    return;
  }
  view->Run(m.method, *args, m.sender, client_.Time());
}

void NetObjects::OnStreamBatch(const StreamBatch& m) {
  for (const StreamState& state : m.states) OnState(state);
}

// A state overtaken on the way is at most this late; after a longer silence the next state is taken
// whatever its tag, so that a long loss cannot make a wrapped tag look old.
static constexpr double TAG_WINDOW = 0.5;

void NetObjects::OnState(const StreamState& state) {
  engine::Logger& log = world_.logger();
  const int32_t viewId = ViewIdOf(state);
  NetViewComponent* view = Find(viewId);
  if (!view) {
    log.Write(engine::LogLevel::Debug, "stream sample for unknown " + ViewName(viewId) + " dropped");
    return;
  }
  // States of a previous owner still on the way, repeated ones and older ones are dropped.
  if (static_cast<int64_t>(state.sender.value) != view->OwnerActor()) return;
  const double now = client_.LocalTime();
  // The signed 8-bit difference orders tags across the wrap: 3 after 250 gives -247, which becomes
  // 9 and is newer, while 250 after 3 gives 247, which becomes -9 and is dropped. A repeat gives 0
  // and is dropped too. This holds while the two are fewer than 128 steps apart.
  if (view->readTag_ && now - view->readTagTime_ < TAG_WINDOW &&
      static_cast<int8_t>(state.tag - *view->readTag_) <= 0) {
    return;
  }
  // Recorded before the sample is decoded, so a state that cannot be read still counts as seen and
  // older ones stay refused.
  view->readTag_ = state.tag;
  view->readTagTime_ = now;
  if (!view->streamRead_) return;
  std::string error;
  std::optional<std::vector<core::NetValue>> values = DecodeSample(state.data, error);
  if (!values) {
    log.Write(engine::LogLevel::Warning, "stream sample for " + ViewName(viewId) + " dropped: " + error);
    return;
  }
  SampleReader reader(*values);
  view->streamRead_(reader);
}

// Takes back what this client assumed when it sent the spawn; the subject of the refusal is the
// view id.
void NetObjects::OnSpawnRefused(const Refused& m) {
  NetViewComponent* view = Find(m.subject);
  if (!view) return;
  if (!view->spawned_) {
    // An announcement of a placed view: the relay already has it, or this client is no longer master.
    if (m.code != RefusalCode::ViewExists) {
      // With the entry left in place, Announce would pass this view over from now on.
      placedOwners_.erase(m.subject);
      view->owner_ = 0;
    }
    return;
  }
  // The room does not have the object, so it does not stay here either.
  views_.erase(m.subject);
  world_.Destroy(view->gameObject());
}

// Collects one sample from each active view this client owns and sends it. A handler that writes
// nothing causes no message.
void NetObjects::WriteStreams() {
  if (!client_.InRoom()) return;
  for (const auto& [viewId, ref] : views_) {
    NetViewComponent* view = ref.Get();
    if (!view || !view->streamWrite_ || !view->isActiveAndEnabled() || !view->IsOwnedLocally()) continue;
    SampleWriter writer;
    view->streamWrite_(writer);
    if (writer.values.empty()) continue;
    Bytes data = EncodeSample(writer.values);
    // The limit applies to the encoded size, so it can be checked only after encoding.
    if (data.size() > MAX_STREAM_DATA) {
      world_.logger().Write(engine::LogLevel::Warning, "stream sample of " + ViewName(viewId) +
                                                           " not sent: " + std::to_string(data.size()) +
                                                           " bytes exceed " +
                                                           std::to_string(MAX_STREAM_DATA));
      continue;
    }
    // Raised before use, so each sample sent has a higher number than the last, as
    // RoomObjects::AcceptSample demands. Samples skipped above use up no number.
    client_.Send(Stream{.viewId = viewId, .sequence = ++view->sentSequence_, .data = std::move(data)});
  }
}

// For views attached before this client was the room's master. Views whose owner is already known
// are passed over, so repeating the call sends nothing twice.
void NetObjects::AnnouncePlacedViews() {
  for (const auto& [viewId, ref] : views_) {
    if (NetViewComponent* view = ref.Get()) Announce(*view);
  }
}

void NetObjects::Announce(NetViewComponent& view) {
  // An entry in the owner map means that the view was announced, by this client or by another
  // master.
  if (!client_.IsMasterClient() || view.spawned_ || placedOwners_.contains(view.viewId)) return;
  const engine::Vec3 position = view.transform().position();
  const engine::Quat rotation = view.transform().rotation();
  client_.Send(Spawn{.viewId = view.viewId,
                     .position = {position.x, position.y, position.z},
                     .rotation = {rotation.x, rotation.y, rotation.z, rotation.w},
                     .sceneObject = true,
                     .ownership = view.ownership});
  // Assumes ownership without waiting for the relay, which also stops a second announcement;
  // OnSpawnRefused can undo it.
  placedOwners_[view.viewId] = client_.LocalActor();
  view.owner_ = client_.LocalActor();
}

// Destroys what was spawned for the room and keeps the placed views registered, without an owner,
// for the next one.
void NetObjects::EndRoom() {
  std::map<int32_t, engine::Ref<NetViewComponent>> views;
  // The loop walks the local map while the member is filled again, so a Detach set off by a
  // destruction cannot disturb the iteration.
  views.swap(views_);
  for (const auto& [viewId, ref] : views) {
    NetViewComponent* view = ref.Get();
    if (!view) continue;
    if (view->spawned_) {
      world_.Destroy(view->gameObject());
      continue;
    }
    view->owner_ = 0;
    view->readTag_.reset();
    views_.emplace(viewId, ref);
  }
  // Forgetting the owners lets the placed views be announced again in the next room.
  placedOwners_.clear();
  nextSuffix_ = 1;
  nextSceneId_ = VIEW_ID_BLOCK - 1;
}

}  // namespace service
