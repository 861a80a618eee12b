/*
 * Stamps each received pose with the network clock on arrival and, on a copy another client owns,
 * asks the sample buffer every frame for the moment INTERPOLATION_DELAY back. The answer says
 * whether to leave the transform alone, set it to one sample or blend two neighbours. Both steps
 * read the same clock, so their times can be compared.
 */
#include "character/SmoothMove.h"

#include "character/BufferedSamples.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "service/client/NetworkClient.h"

namespace character {

namespace samples = buffered_samples;

void SmoothMove::Start() {
  if (!netView) netView = GetComponent<core::NetView>();
}

void SmoothMove::AddStreamPack(const engine::Vec3& pos, const engine::Quat& rot) {
  samples::Add(BufferedPositions, BufferRecord{pos, rot, NetworkTime()});
}

void SmoothMove::Update() {
  if (!netView || netView->IsOwnedLocally()) return;
  const samples::Pick pick = samples::Choose(BufferedPositions, NetworkTime() - samples::INTERPOLATION_DELAY);
  switch (pick.kind) {
    case samples::Pick::Kind::Hold:
      return;
    case samples::Pick::Kind::Snap: {
      const BufferRecord& record = BufferedPositions[pick.index];
      transform().SetPositionAndRotation(record.pos, record.rot);
      return;
    }
    // pick.t runs from this sample to the next newer one, so 0.25 between x = 0 and x = 4 gives x
    // = 1.
    case samples::Pick::Kind::Blend: {
      const BufferRecord& a = BufferedPositions[pick.index];
      const BufferRecord& b = BufferedPositions[pick.index + 1];
      transform().SetPositionAndRotation(engine::Vec3::Lerp(a.pos, b.pos, pick.t),
                                         engine::Quat::Lerp(a.rot, b.rot, pick.t));
      return;
    }
  }
}

double SmoothMove::NetworkTime() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  return client ? client->Time() : world().time().time;
}

}  // namespace character
