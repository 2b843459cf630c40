#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/core/result.hpp"
#include "game/config/data_base.hpp"
#include "game/config/json_data.hpp"
#include "game/config/row_reader.hpp"

namespace config_detail {
/// Registers a table's reset hook; `Configs::Clear` runs them all.
void RegisterReset(void (*reset)());
void ResetAll();
}  // namespace config_detail

/// Access to one configuration table. `Row` names its document (`kFolder`, `kName`), whether it
/// has a lookup by integer (`kIntKey`) and a row count (`kHasCount`), and visits its columns in
/// declared order (`VisitColumns`).
///
/// The document is parsed on first use and kept for the run; a row is built on its first
/// successful lookup and kept. All handles of one row type share that state. Main thread only.
/// A broken document or row is logged once (naming the table and row) and reads as no row.
template <class Row>
class ConfigTable {
 public:
  using RowPtr = std::shared_ptr<const Row>;

  /// The row of key `key`, or null when the document lacks it, its value is the empty text or
  /// null, or the row cannot be built. Absent rows are not cached, so a later lookup looks again.
  RowPtr Item(std::string_view key) const { return Lookup(key).Value(); }

  /// The row of key `key` as `Item` finds it, or why there is none: the table cannot be read,
  /// it has no such row, or the row does not build ("column \"x\": reason", logged once).
  eng::Result<RowPtr> Lookup(std::string_view key) const {
    State& s = S();
    std::string k(key);
    if (auto it = s.dataDic.find(k); it != s.dataDic.end()) return it->second;
    const JsonData& document = Document();
    if (document.IsNull()) return eng::Fail("the table cannot be read: " + s.loadError);
    if (DataBase::GetString(document, k).empty()) return eng::Fail("no row \"" + k + "\"");
    RowReader reader(document.Member(k).Value());
    auto row = std::make_shared<Row>();
    row->VisitColumns(reader);
    if (reader.Failed()) {
      if (s.reportedRows.insert(k).second)
        eng::LogError("Config table " + Path() + " row \"" + k + "\": " + reader.Error());
      return eng::Fail(reader.Error());
    }
    RowPtr built = std::move(row);
    s.dataDic.emplace(std::move(k), built);
    return built;
  }

  /// The row of the decimal text of `id` ("7", "-1").
  RowPtr Item(int id) const requires Row::kIntKey { return Item(std::to_string(id)); }

  /// The number of rows in the document, built or not; 0 when it cannot be read.
  int Count() const requires Row::kHasCount { return Document().Count(); }

  /// The parsed document, or no value when it cannot be read (then the next use tries again).
  JsonData jsonData() const { return Document(); }

  /// Why the document cannot be read (with line and column for broken JSON); empty when it can.
  std::string LoadError() const {
    Document();
    return S().loadError;
  }

  /// Rows built so far.
  std::size_t CachedCount() const { return S().dataDic.size(); }

  /// "folder/name" of the document.
  static std::string Path() { return std::string(Row::kFolder) + "/" + std::string(Row::kName); }

 private:
  struct State {
    std::unordered_map<std::string, RowPtr> dataDic;
    JsonData document;
    bool loaded = false;
    bool reportedLoad = false;
    std::string loadError;  // of the latest failed read
    std::unordered_set<std::string> reportedRows;
  };

  static State& S() {
    static State state;
    static const bool registered = (config_detail::RegisterReset([] { S() = State{}; }), true);
    (void)registered;
    return state;
  }

  static const JsonData& Document() {
    State& s = S();
    if (s.loaded) return s.document;
    auto parsed = DataBase::GetJson(Row::kFolder, Row::kName);
    if (parsed && !parsed.Value().IsObject())
      parsed = eng::Fail(JsonError{JsonErrorKind::NotObject, "the document is no JSON object"});
    if (!parsed) {
      s.loadError = parsed.Error().message;
      if (!s.reportedLoad) {
        s.reportedLoad = true;
        eng::LogError("Config table " + Path() + " cannot be read: " + parsed.Error().message);
      }
      static const JsonData none;
      return none;
    }
    s.document = parsed.Value();
    s.loaded = true;
    s.loadError.clear();
    return s.document;
  }
};

/// The four tables that have no document: only their empty row cache exists.
template <class Row>
class StubTable {};
