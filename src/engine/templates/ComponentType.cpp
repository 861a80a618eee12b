/*
 * Keeps fields in registration order; a repeated name overwrites its entry in place, so its
 * position and pointers to it stay valid.
 */
#include "engine/templates/ComponentType.h"

namespace engine {

void ComponentType::AddField(FieldInfo field) {
  for (FieldInfo& existing : fields_) {
    if (existing.name == field.name) {
      existing = std::move(field);
      return;
    }
  }
  fields_.push_back(std::move(field));
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const FieldInfo& field : fields_) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

}  // namespace engine
