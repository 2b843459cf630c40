#pragma once
#include <string>
#include <string_view>

#include "game/config/config_types.hpp"
#include "game/config/datas.hpp"
#include "game/config/json_data.hpp"

/// Fills a row's columns from its JSON object, one `operator()` call per column in declared order,
/// by the conversion rules of each column type. The first failing column stops the reading and is
/// kept as the error; later calls do nothing.
class RowReader {
 public:
  explicit RowReader(JsonData row) : row_(std::move(row)) {}

  void operator()(std::string_view column, int& field);
  void operator()(std::string_view column, float& field);
  void operator()(std::string_view column, bool& field);
  void operator()(std::string_view column, std::string& field);
  void operator()(std::string_view column, CFGName::IntArray& field);
  void operator()(std::string_view column, CFGName::FloatArray& field);
  void operator()(std::string_view column, CFGName::BoolArray& field);
  void operator()(std::string_view column, CFGName::TextArray& field);
  /// The stat block: read from the row's own atk, mgc, spd, hp, mp, hpMax and mpMax members,
  /// which may be missing; there is no member named like the column. A stat that is no number
  /// fails under its own column name.
  void operator()(std::string_view column, Datas& field);

  bool Failed() const { return failed_; }
  /// "column \"x\": reason" of the first failure.
  const std::string& Error() const { return error_; }

 private:
  bool Column(std::string_view column, JsonData& out);
  void Fail(std::string_view column, const JsonError& error);
  template <class T, class Convert>
  void ReadArray(std::string_view column, std::optional<std::vector<T>>& field, Convert convert);

  JsonData row_;
  bool failed_ = false;
  std::string error_;
};
