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
    std::vector<std::uint8_t> bytes;
    SerializeToBinary(obj, bytes);
    return bytes;
  }
  /// The same into `bytes`, written over (a buffer kept from the last save is reused as it is);
  /// left empty on failure.
  template <class T>
  static void SerializeToBinary(const std::shared_ptr<T>& obj, std::vector<std::uint8_t>& bytes) {
    if (!obj) {
      eng::LogError("SerializeToBinary Null");
      bytes.clear();
      return;
    }
    if (auto written = eng::nrbf::SerializeInto(obj, bytes); !written) {
      eng::LogError("SerializeToBinary: " + written.Error());
      bytes.clear();
    }
  }
  /// The root read as a T: a null root gives null, malformed bytes or a root of another type an
  /// error; what the read mended goes to `repairs` when given.
  template <class T>
  static eng::Result<std::shared_ptr<T>> DeserializeWithBinary(std::span<const std::uint8_t> data,
                                                               eng::nrbf::Repairs* repairs = nullptr) {
    return eng::nrbf::Deserialize<T>(data, repairs);
  }
};
