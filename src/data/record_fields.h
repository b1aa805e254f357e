#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "data/record_file.h"

namespace tenvora {

// A record type's string members in file order, so the conversions and the field counts
// cannot drift apart.
template <typename T, std::size_t N>
using FieldList = std::array<std::string T::*, N>;

template <typename T, std::size_t N>
Record ToFields(const T& value, const FieldList<T, N>& members) {
  Record fields;
  fields.reserve(N);
  for (auto member : members) fields.push_back(value.*member);
  return fields;
}

// Fields missing from a short record stay empty; extra ones are ignored. `Fields` is a
// Record or a RecordTable::View.
template <typename T, std::size_t N, typename Fields>
T FromFields(const Fields& fields, const FieldList<T, N>& members) {
  T value;
  for (std::size_t i = 0; i < N && i < fields.size(); ++i) value.*members[i] = fields[i];
  return value;
}

}  // namespace tenvora
