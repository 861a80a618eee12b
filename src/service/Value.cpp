/*
 * Stores properties in a vector sorted by key, with no key twice. Find and Set share one binary
 * search, so the order Set maintains is what makes every lookup valid.
 */
#include "service/Value.h"

#include <algorithm>

namespace service {

PropertyTable::PropertyTable(std::initializer_list<Property> properties) {
  // Going through Set lets the list come in any order; a repeated key keeps its last value.
  for (const Property& property : properties) Set(property.key, property.value);
}

// The first entry whose key is not below the wanted one: the match if there is one, else the place
// to insert.
static std::vector<Property>::const_iterator LowerBound(const std::vector<Property>& entries,
                                                        std::string_view key) {
  return std::lower_bound(entries.begin(), entries.end(), key,
                          [](const Property& p, std::string_view k) { return p.key < k; });
}

const Value* PropertyTable::Find(std::string_view key) const {
  auto it = LowerBound(entries_, key);
  return it != entries_.end() && it->key == key ? &it->value : nullptr;
}

void PropertyTable::Set(std::string key, Value value) {
  auto it = LowerBound(entries_, key);
  if (it != entries_.end() && it->key == key) {
    // The search yields a const iterator, so the entry is reached by index to be written.
    entries_[it - entries_.begin()].value = std::move(value);
  } else {
    // With a and c stored, b lands before c and the order holds.
    entries_.insert(it, Property{std::move(key), std::move(value)});
  }
}

size_t PropertyTable::Size() const {
  return entries_.size();
}
std::vector<Property>::const_iterator PropertyTable::begin() const {
  return entries_.begin();
}
std::vector<Property>::const_iterator PropertyTable::end() const {
  return entries_.end();
}

bool operator==(const PropertyTable& a, const PropertyTable& b) {
  // Sorted unique keys make this independent of the order of insertion.
  return a.entries_ == b.entries_;
}

const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Byte:
      return "byte";
    case ValueType::Bool:
      return "bool";
    case ValueType::Short:
      return "short";
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
    case ValueType::Double:
      return "double";
    case ValueType::String:
      return "string";
    case ValueType::Vector3:
      return "vector3";
    case ValueType::Quaternion:
      return "quaternion";
    case ValueType::ByteArray:
      return "byte array";
    case ValueType::IntArray:
      return "int array";
    case ValueType::Table:
      return "table";
  }
  // Reached by a value outside the enumerators.
  return "unknown";
}

}  // namespace service
