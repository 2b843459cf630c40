/*
 * Fills a row struct from one JSON object, one call per field, with the overload for the field's
 * type choosing the conversion. The first failure is kept in failed_ and error_ and turns later
 * calls into no-ops, so a row is complete only if failed_ is still false after the last column.
 */
#include "game/config/row_reader.hpp"

void RowReader::Fail(std::string_view column, const JsonError& error) {
  failed_ = true;
  error_ = "column \"" + std::string(column) + "\": " + error.message;
}

bool RowReader::Column(std::string_view column, JsonData& out) {
  // Keeps the first error from being overwritten by later columns. A null cell passes this method
  // and is refused by the conversion that follows.
  if (failed_) return false;
  auto member = row_.Member(column);
  if (!member) {
    Fail(column, member.Error());
    return false;
  }
  out = member.Value();
  return true;
}

void RowReader::operator()(std::string_view column, int& field) {
  JsonData cell;
  if (!Column(column, cell)) return;
  // Empty text is no failure here and gives -2147483648; the float overload does the same.
  auto v = cell.toInt();
  if (!v) return Fail(column, v.Error());
  field = v.Value();
}

void RowReader::operator()(std::string_view column, float& field) {
  JsonData cell;
  if (!Column(column, cell)) return;
  auto v = cell.toFloat();
  if (!v) return Fail(column, v.Error());
  field = v.Value();
}

void RowReader::operator()(std::string_view column, bool& field) {
  JsonData cell;
  if (!Column(column, cell)) return;
  auto v = cell.toBool();
  if (!v) return Fail(column, v.Error());
  field = v.Value();
}

void RowReader::operator()(std::string_view column, std::string& field) {
  JsonData cell;
  if (!Column(column, cell)) return;
  // A number is accepted in a text column and stored as its decimal text.
  auto v = cell.toString();
  if (!v) return Fail(column, v.Error());
  field = v.Value();
}

template <class T, class Convert>
void RowReader::ReadArray(std::string_view column, std::optional<std::vector<T>>& field, Convert convert) {
  JsonData cell;
  if (!Column(column, cell)) return;
  // An array column must be a JSON array; an object is refused too, though it could be walked by
  // position, because no table means one.
  if (!cell.IsNull() && !cell.IsArray()) return Fail(column, {JsonErrorKind::NotArray, "the cell is no array"});
  // Fails for a null cell and also for an empty array, which has no element 0.
  auto first = cell.At(0);
  if (!first) return Fail(column, first.Error());
  auto firstText = first.Value().toString();
  if (!firstText) return Fail(column, {JsonErrorKind::NoValue, "element 0 is null"});
  // An array starting with empty text, such as [""], means no value; later elements are not looked
  // at.
  if (firstText.Value().empty()) {
    field.reset();
    return;
  }
  // Collected separately so that field is unchanged if an element fails halfway.
  std::vector<T> values;
  const int count = cell.Count();
  values.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto element = cell.At(i);
    // i stays below the count of a real array, so At cannot fail here.
    auto v = convert(element.Value());
    if (!v) {
      JsonError e = v.Error();
      e.message = "element " + std::to_string(i) + ": " + e.message;
      return Fail(column, e);
    }
    values.push_back(v.Value());
  }
  field = std::move(values);
}

void RowReader::operator()(std::string_view column, CFGName::IntArray& field) {
  ReadArray(column, field, [](const JsonData& e) { return e.toInt(); });
}

void RowReader::operator()(std::string_view column, CFGName::FloatArray& field) {
  ReadArray(column, field, [](const JsonData& e) { return e.toFloat(); });
}

void RowReader::operator()(std::string_view column, CFGName::BoolArray& field) {
  ReadArray(column, field, [](const JsonData& e) { return e.toBool(); });
}

void RowReader::operator()(std::string_view column, CFGName::TextArray& field) {
  ReadArray(column, field, [](const JsonData& e) { return e.toString(); });
}

void RowReader::operator()(std::string_view column, Datas& field) {
  // Repeated here because this overload reads the whole row and does not go through Column.
  if (failed_) return;
  if (!row_.IsObject()) return Fail(column, {JsonErrorKind::NotObject, "the row is no object"});
  auto block = Datas::SetJson(row_);
  if (!block) {
    // The stats are columns of their own, and the error already names the one that failed.
    failed_ = true;
    error_ = block.Error().message;
    return;
  }
  field = std::move(block).Value();
}
