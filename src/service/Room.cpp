/*
 * Applies the requests of a room's players to its state and tells the players what changed.
 * CheckCreate comes before the constructor and CheckJoin before Enter, which itself checks
 * nothing; after that the On methods act for the actor number Enter gave out. Those that can
 * refuse do so before they send anything or change the room. Spawned objects, their owners and the
 * buffered calls live in `objects_`, which Enter replays to a newcomer and Exit rids of what the
 * leaver made or held.
 */
#include "service/Room.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "service/FieldCodec.h"

namespace service {

// The room password lives in the property "ps".
static constexpr const char* PASSWORD_KEY = "ps";

// Empty means no password, whether the property is missing, not a string or an empty string. The
// view points at the table's own string, so it must not outlive a change to the table.
static std::string_view PasswordOf(const PropertyTable& properties) {
  const Value* value = properties.Find(PASSWORD_KEY);
  const std::string* text = value ? value->As<std::string>() : nullptr;
  return text ? std::string_view(*text) : std::string_view();
}

// What any client may see: everything but a non-empty password.
static PropertyTable Public(const PropertyTable& properties) {
  PropertyTable out;
  for (const Property& p : properties) {
    // Tests the table passed in, which for OnSetProperties holds only the changes: a new password
    // is left out of the broadcast, while one cleared to an empty string goes through and shows
    // the players that it is gone.
    if (p.key == PASSWORD_KEY && !PasswordOf(properties).empty()) continue;
    out.Set(p.key, p.value);
  }
  return out;
}

// `out`, `settings` and `stats` are kept by reference and must outlive the room.
Room::Room(const CreateRoom& request, uint64_t serial, PeerOutput& out, const RelaySettings& settings,
           RelayStats& stats)
    : name_(request.name),
      serial_(serial),
      maxPlayers_(request.maxPlayers),
      visible_(request.visible),
      open_(request.open),
      properties_(request.properties),
      lobbyKeys_(request.lobbyKeys),
      out_(out),
      settings_(settings),
      stats_(stats) {
  // Fixed from here on: a property first added later is not in the list, so any player may change
  // it.
  for (const Property& p : request.properties) creationKeys_.push_back(p.key);
}

Outcome Room::CheckProperties(const PropertyTable& properties) {
  const Value* password = properties.Find(PASSWORD_KEY);
  // PasswordOf reads a value of another type as no password, so a number stored here would leave
  // the room open to everyone.
  if (password && !password->As<std::string>()) {
    return Refusal{RefusalCode::InvalidRequest, "the room password \"ps\" must be a string"};
  }
  if (properties.Size() > MAX_PROPERTIES) {
    return Refusal{RefusalCode::InvalidRequest,
                   "a room holds at most " + std::to_string(MAX_PROPERTIES) + " properties"};
  }
  // The size limit applies to the encoded form, so the table is written to a scratch buffer just
  // to measure it. The password counts towards it.
  std::vector<uint8_t> encoded;
  WireWriter w(encoded);
  Write(w, properties);
  size_t size = encoded.size();
  if (size > MAX_ROOM_PROPERTIES_SIZE) {
    return Refusal{RefusalCode::InvalidRequest, "room properties of " + std::to_string(size) +
                                                    " bytes exceed " +
                                                    std::to_string(MAX_ROOM_PROPERTIES_SIZE)};
  }
  return std::nullopt;
}

Outcome Room::CheckCreate(const CreateRoom& request) {
  if (request.name.empty()) return Refusal{RefusalCode::InvalidRequest, "the room name is empty"};
  // With 0 players allowed, CheckJoin would find even an empty room full.
  if (request.maxPlayers == 0 || request.maxPlayers > MAX_PLAYERS) {
    return Refusal{RefusalCode::InvalidRequest, "max players must be 1 to " + std::to_string(MAX_PLAYERS)};
  }
  return CheckProperties(request.properties);
}

// The order decides which reason a client hears: a full room answers RoomFull even if it is also
// closed or the password is wrong.
Outcome Room::CheckJoin(const std::string& password) const {
  if (members_.size() >= maxPlayers_) {
    return Refusal{RefusalCode::RoomFull, "room " + Quoted(name_) + " is full"};
  }
  if (!open_) return Refusal{RefusalCode::RoomClosed, "room " + Quoted(name_) + " is closed"};
  // A room without a password compares against an empty one, so a client that sends a password to
  // it is refused.
  if (password != PasswordOf(properties_)) {
    return Refusal{RefusalCode::WrongPassword, "incorrect password for room " + Quoted(name_)};
  }
  return std::nullopt;
}

bool Room::MatchesRandom(const PropertyTable& expected, uint8_t maxPlayers) const {
  if (!open_ || !visible_ || members_.size() >= maxPlayers_ || !PasswordOf(properties_).empty()) return false;
  // 0 asks for no particular size.
  if (maxPlayers != 0 && maxPlayers != maxPlayers_) return false;
  // An empty `expected` matches, and a property the room lacks counts as a mismatch.
  return std::all_of(expected.begin(), expected.end(), [&](const Property& p) {
    const Value* value = properties_.Find(p.key);
    return value && *value == p.value;
  });
}

RoomInfo Room::LobbyInfo() const {
  RoomInfo info{.name = name_,
                .playerCount = static_cast<uint8_t>(members_.size()),
                .maxPlayers = maxPlayers_,
                .open = open_,
                .hasPassword = !PasswordOf(properties_).empty()};
  // Filtering through Public first keeps a password out of the lobby even when the room's creator
  // listed "ps" among the lobby keys.
  for (const Property& p : Public(properties_)) {
    if (std::find(lobbyKeys_.begin(), lobbyKeys_.end(), p.key) != lobbyKeys_.end()) {
      info.properties.Set(p.key, p.value);
    }
  }
  return info;
}

// Actor numbers start at 1, so an `except` of 0 leaves nobody out.
void Room::Broadcast(const std::vector<uint8_t>& encoded, Channel channel, int32_t except) {
  for (const auto& [actor, member] : members_) {
    if (actor != except) out_.SendEncoded(member.peer, channel, encoded);
  }
}

void Room::SendToAll(const Message& message, int32_t except) {
  Broadcast(Encode(message), ChannelOf(KindOf(message)), except);
}

// The caller must have passed CheckJoin, as the player limit is not looked at here. Actor numbers
// only count up, so a player who leaves and returns gets a new one and cannot be taken for the
// earlier actor.
int32_t Room::Enter(PeerId peer, const std::string& nickname) {
  int32_t actor = nextActor_++;
  members_.emplace(actor, Member{peer, nickname});
  if (master_ == 0) master_ = actor;

  Joined joined{.name = name_,
                .actor = actor,
                .master = master_,
                .maxPlayers = maxPlayers_,
                .visible = visible_,
                .open = open_,
                .hasPassword = !PasswordOf(properties_).empty(),
                .properties = Public(properties_),
                .lobbyKeys = lobbyKeys_};
  // The newcomer is already a member, so the list includes it.
  for (const auto& [a, member] : members_) joined.players.push_back({a, member.nickname});
  out_.Send(peer, joined);
  // Sent after Joined, so the newcomer's actor number and the player list are queued ahead of the
  // objects that refer to them.
  objects_.Replay(
      [&](std::span<const uint8_t> encoded, Channel channel) { out_.SendEncoded(peer, channel, encoded); });
  SendToAll(PlayerJoined{.player = {actor, nickname}}, actor);
  return actor;
}

void Room::Exit(int32_t actor, bool kicked, bool tellLeaver) {
  auto it = members_.find(actor);
  if (it == members_.end()) return;
  // Has to come before the erase, which ends the member's entry and with it the peer to send to.
  if (tellLeaver) out_.Send(it->second.peer, Left{.kicked = kicked});
  // Erased before the broadcasts below, so they skip the leaver and the next master is picked from
  // those who stay.
  members_.erase(it);
  if (members_.empty()) return;

  SendToAll(PlayerLeft{.actor = actor});
  if (master_ == actor) {
    // The map is ordered by actor number, so the player who has been here longest takes over: when
    // 2 leaves a room of 2, 5 and 7, it is 5. This must precede the handing over of scene objects,
    // which go to `master_`.
    master_ = members_.begin()->first;
    SendToAll(MasterChanged{.master = master_});
  }
  // The ids are gathered first because Remove changes the collection being walked. Scene objects
  // the leaver spawned stay in the room.
  std::vector<int32_t> destroyed;
  for (const auto& [viewId, object] : objects_.All()) {
    if (!object.sceneObject && object.creator == actor) destroyed.push_back(viewId);
  }
  for (int32_t viewId : destroyed) {
    objects_.Remove(viewId);
    SendToAll(Destroyed{.sender = actor, .viewId = viewId});
  }
  std::vector<int32_t> orphans;
  for (const auto& [viewId, object] : objects_.All()) {
    if (object.owner == actor) orphans.push_back(viewId);
  }
  // What the leaver buffered on the objects it held goes with it.
  objects_.DropCallsOf(actor, orphans);
  for (int32_t viewId : orphans) {
    NetObject& object = *objects_.Find(viewId);
    // The creator is still in the room: an object that is not a scene object is destroyed when its
    // creator leaves, so what is left here was made by someone present.
    objects_.SetOwner(object, object.sceneObject ? master_ : object.creator);
    SendToAll(OwnerChanged{.viewId = viewId, .owner = object.owner, .previousOwner = actor});
  }
}

Outcome Room::OnSetProperties(int32_t actor, const PropertyTable& changes) {
  // One guarded key refuses the whole request, including its harmless changes. The password is
  // guarded even in a room created without one, so that an ordinary player cannot lock the room.
  if (actor != master_) {
    for (const Property& p : changes) {
      const bool guarded = p.key == PASSWORD_KEY || std::find(creationKeys_.begin(), creationKeys_.end(),
                                                              p.key) != creationKeys_.end();
      if (guarded) {
        return Refusal{RefusalCode::NotMaster, "only the master client changes the room's " + Quoted(p.key)};
      }
    }
  }
  // The limits hold for the room's whole table, so a small change can break them. Working on a
  // copy leaves the properties as they were when the check refuses.
  PropertyTable merged = properties_;
  for (const Property& p : changes) merged.Set(p.key, p.value);
  if (Outcome refusal = CheckProperties(merged)) return refusal;
  properties_ = std::move(merged);
  // Goes to the sender as well, and carries only the changes.
  SendToAll(PropertiesChanged{.sender = actor, .properties = Public(changes)});
  return std::nullopt;
}

void Room::OnSetNickname(int32_t actor, const std::string& nickname) {
  // The actor must be in the room, or at() throws.
  members_.at(actor).nickname = nickname;
  SendToAll(NicknameChanged{.actor = actor, .nickname = nickname});
}

Outcome Room::OnSpawn(int32_t actor, const Spawn& request) {
  int32_t viewId = request.viewId;
  if (objects_.Find(viewId)) {
    return Refusal{RefusalCode::ViewExists, "view id " + std::to_string(viewId) + " is already in use"};
  }
  if (request.sceneObject) {
    if (actor != master_)
      return Refusal{RefusalCode::NotMaster, "only the master client spawns scene objects"};
    // Scene objects use the block of actor 0, which no player has, without id 0 itself.
    if (viewId < 1 || viewId >= VIEW_ID_BLOCK) {
      return Refusal{RefusalCode::ViewOutOfRange,
                     "scene view ids are 1 to " + std::to_string(VIEW_ID_BLOCK - 1)};
    }
  } else if (viewId < 0 || viewId / VIEW_ID_BLOCK != actor) {
    // Each actor owns one block of ids: if a block were 1000, actor 3 would have 3000 to 3999. The
    // product is taken in 64 bits because it can pass the 32-bit range for a high actor number.
    int64_t first = static_cast<int64_t>(actor) * VIEW_ID_BLOCK;
    return Refusal{RefusalCode::ViewOutOfRange, "actor " + std::to_string(actor) + " spawns view ids " +
                                                    std::to_string(first) + " to " +
                                                    std::to_string(first + VIEW_ID_BLOCK - 1)};
  }
  // Counts objects only, unlike CheckBuffer. At a limit of 2000, a room with 1500 objects and 500
  // buffered calls refuses the next buffered call but still takes a spawn.
  if (objects_.ObjectCount() >= settings_.maxBufferedPerRoom) {
    return Refusal{RefusalCode::BufferFull, "the room keeps at most " +
                                                std::to_string(settings_.maxBufferedPerRoom) +
                                                " spawns and buffered calls"};
  }
  NetObject object{.viewId = viewId,
                   .creator = actor,
                   .owner = actor,
                   .templateName = request.templateName,
                   .position = request.position,
                   .rotation = request.rotation,
                   .group = request.group,
                   .sceneObject = request.sceneObject,
                   .ownership = request.ownership,
                   .data = request.data};
  // Sent before Add, because the move leaves `object` without its contents. The spawner gets no
  // copy.
  SendToAll(SpawnedOf(object), actor);
  objects_.Add(std::move(object));
  return std::nullopt;
}

static Refusal UnknownView(int32_t viewId) {
  return Refusal{RefusalCode::UnknownView, "no view " + std::to_string(viewId) + " in this room"};
}

Outcome Room::OnDestroy(int32_t actor, const Destroy& request) {
  NetObject* object = objects_.Find(request.viewId);
  if (!object) return UnknownView(request.viewId);
  // Whoever took an object over (a holder, a driver) does not get to remove it for everyone: a spawned
  // object goes with its creator's word, a scene object with the master client's.
  const int32_t remover = object->sceneObject ? master_ : object->creator;
  if (actor != remover) {
    return Refusal{RefusalCode::NotOwner,
                   "view " + std::to_string(request.viewId) + " belongs to actor " + std::to_string(remover)};
  }
  objects_.Remove(request.viewId);
  SendToAll(Destroyed{.sender = actor, .viewId = request.viewId}, actor);
  return std::nullopt;
}

Outcome Room::OnRequestOwnership(int32_t actor, const RequestOwnership& request) {
  NetObject* object = objects_.Find(request.viewId);
  if (!object) return UnknownView(request.viewId);
  // Asking for what one already owns succeeds without a broadcast.
  if (object->owner == actor) return std::nullopt;
  OwnershipRequest asked{.viewId = object->viewId,
                         .owner = object->owner,
                         .requester = actor,
                         .sceneObject = object->sceneObject,
                         .mode = object->ownership,
                         .reason = request.reason};
  if (!settings_.ownershipPolicy(asked)) {
    return Refusal{RefusalCode::OwnershipDenied,
                   "view " + std::to_string(request.viewId) + " is not handed over on this request"};
  }
  // Read before SetOwner overwrites it. The requester is among those who receive OwnerChanged, and
  // learns from it that the request was granted.
  int32_t previous = object->owner;
  objects_.SetOwner(*object, actor);
  SendToAll(OwnerChanged{.viewId = request.viewId, .owner = actor, .previousOwner = previous});
  return std::nullopt;
}

void Room::SendTo(int32_t actor, const std::vector<uint8_t>& encoded, Channel channel) {
  auto it = members_.find(actor);
  if (it != members_.end()) out_.SendEncoded(it->second.peer, channel, encoded);
}

// `bytes` is the size of the encoded Called message, the form that is stored and replayed. At the
// default settings four senders who use up their 64 KiB fill the room's 256 KiB.
Outcome Room::CheckBuffer(int32_t actor, size_t bytes) const {
  if (objects_.ObjectCount() + objects_.BufferedCount() >= settings_.maxBufferedPerRoom) {
    return Refusal{RefusalCode::BufferFull, "the room keeps at most " +
                                                std::to_string(settings_.maxBufferedPerRoom) +
                                                " spawns and buffered calls"};
  }
  if (objects_.BufferedBytes() + bytes > settings_.maxBufferedBytesPerRoom) {
    return Refusal{RefusalCode::BufferFull, "the room keeps at most " +
                                                std::to_string(settings_.maxBufferedBytesPerRoom) +
                                                " bytes of buffered calls"};
  }
  // Filling the share exactly is allowed: with 65000 of 65536 bytes taken, a call of 536 fits and
  // one of 537 does not.
  if (objects_.BufferedBytesOf(actor) + bytes > settings_.maxBufferedBytesPerSender) {
    return Refusal{RefusalCode::BufferFull, "a player keeps at most " +
                                                std::to_string(settings_.maxBufferedBytesPerSender) +
                                                " bytes of buffered calls in a room"};
  }
  return std::nullopt;
}

Outcome Room::OnCall(int32_t actor, const Call& request) {
  if (!objects_.Find(request.viewId)) return UnknownView(request.viewId);
  if (request.target == CallTarget::Player && !Has(request.targetActor)) {
    return Refusal{RefusalCode::UnknownPlayer,
                   "no actor " + std::to_string(request.targetActor) + " in this room"};
  }
  bool buffered = request.target == CallTarget::AllBuffered;
  Called called{.sender = actor, .viewId = request.viewId, .method = request.method, .args = request.args};
  std::vector<uint8_t> encoded = Encode(called);
  // Checked before anything is sent, so that a refused call reaches nobody instead of reaching the
  // present players and being missed by later ones.
  if (buffered) {
    if (Outcome full = CheckBuffer(actor, encoded.size())) return full;
  }
  switch (request.target) {
    case CallTarget::All:
    case CallTarget::Others:
    case CallTarget::AllBuffered:
      // These three targets differ here only in the buffering; the caller gets no copy of its own
      // call.
      Broadcast(encoded, Channel::Reliable, actor);
      break;
    case CallTarget::AllViaServer:
      // Here the caller receives its call back along with the others.
      Broadcast(encoded, Channel::Reliable, 0);
      break;
    case CallTarget::MasterClient:
      SendTo(master_, encoded, Channel::Reliable);
      break;
    case CallTarget::Player:
      SendTo(request.targetActor, encoded, Channel::Reliable);
      break;
  }
  // Comes last because the move empties `encoded`, which the sends above still need.
  if (buffered) objects_.Buffer(actor, request.viewId, std::move(encoded));
  return std::nullopt;
}

Outcome Room::OnStream(int32_t actor, const Stream& request) {
  NetObject* object = objects_.Find(request.viewId);
  if (!object) return UnknownView(request.viewId);
  if (object->owner != actor) {
    return Refusal{RefusalCode::NotOwner, "only the owner streams view " + std::to_string(request.viewId)};
  }
  // A sample that is not accepted is counted and dropped without a refusal, so the owner hears
  // nothing of it.
  if (!objects_.AcceptSample(*object, request.sequence)) {
    ++stats_.staleSamples;
    return std::nullopt;
  }
  // Into storage kept for it, then packed into each member's batch.
  state_.sender = {static_cast<uint32_t>(actor)};
  state_.viewOffset = ViewOffsetOf(actor, request.viewId);
  // Keeps the low 8 bits of the sequence: 300 goes out as 44.
  state_.tag = static_cast<uint8_t>(request.sequence);
  state_.data.assign(request.data.begin(), request.data.end());
  for (const auto& [member, info] : members_) {
    if (member != actor) out_.SendState(info.peer, state_);
  }
  return std::nullopt;
}

}  // namespace service
