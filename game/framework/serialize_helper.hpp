#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/result.hpp"
#include "engine/serial/nrbf_schema.hpp"

/// Object graphs to and from MS-NRBF bytes (.NET's binary formatter format) for every save file,
/// the template-name map and the skill timelines.
class SerializeHelper {
 public:
  /// The bytes of the graph rooted at `obj`; empty (logged) for a null root or a type the
  /// schema does not know.
  template <class T>
  static std::vector<std::uint8_t> SerializeToBinary(const std::shared_ptr<T>& obj) {
    if (!obj) {
      eng::LogError("SerializeToBinary Null");
      return {};
    }
    auto bytes = eng::nrbf::Serialize(obj);
    if (!bytes) {
      eng::LogError("SerializeToBinary: " + bytes.Error());
      return {};
    }
    return std::move(bytes).Value();
  }
  /// The root read as a T: a null root gives null, malformed bytes or a root of another type an
  /// error; what the read mended goes to `repairs` when given.
  template <class T>
  static eng::Result<std::shared_ptr<T>> DeserializeWithBinary(std::span<const std::uint8_t> data,
                                                               eng::nrbf::Repairs* repairs = nullptr) {
    return eng::nrbf::Deserialize<T>(data, repairs);
  }
};
