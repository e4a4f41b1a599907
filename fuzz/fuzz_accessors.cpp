// Every key and index of a parsed document through every accessor: a value or
// one of the library's exceptions, and lookups keep the first-match rule.
#include <string>

#include "fuzz_checks.h"

namespace {

// Enough members per object to reach the key index of large objects, few
// enough that the first-match cross-check stays cheap.
constexpr int32_t kCrossCheckedKeys = 64;

template <typename Access>
void Tolerate(Access&& access) {
  try {
    access();
  } catch (const ujson::Exception&) {
  }
}

template <typename Container, typename Key>
void ReadEveryWay(const Container& container, const Key& key) {
  Tolerate([&] { container.Find(key); });
  Tolerate([&] { container.Fetch(key); });
  Tolerate([&] { container.FetchBoolean(key); });
  Tolerate([&] { container.FetchDouble(key); });
  Tolerate([&] { container.FetchInteger(key); });
  Tolerate([&] { container.FetchString(key); });
}

const ujson::TZAbstractObject* FirstMatch(const ujson::TJSONObject& object, std::string_view key) {
  for (int32_t i = 0; i < object.Count(); ++i) {
    if (ujson::SameKey(object.KeyAt(i), key)) return object.ValueAt(i);
  }
  return nullptr;
}

void CheckObject(const ujson::TJSONObject& object) {
  const std::vector<std::string> keys = object.KeyList();
  fuzz::Require(keys.size() == static_cast<size_t>(object.Count()), "KeyList and Count disagree");
  for (int32_t i = 0; i < object.Count(); ++i) {
    const std::string& key = keys[static_cast<size_t>(i)];
    fuzz::Require(object.KeyAt(i) == key, "KeyList and KeyAt disagree");
    fuzz::Require(object.ValueAt(i) != nullptr, "a member without a value");
    ReadEveryWay(object, key);
    if (key.empty()) continue;
    if (i < kCrossCheckedKeys) {
      fuzz::Require(object.Find(key) == FirstMatch(object, key), "Find is not the first match");
    }
    // Usually absent, but folding may match it elsewhere: only safety is required.
    ReadEveryWay(object, key + "\x01");
  }
  ReadEveryWay(object, std::string_view());
  ReadEveryWay(object, std::string_view("\xff"));
}

void CheckArray(const ujson::TJSONArray& array) {
  for (int32_t i = -1; i <= array.Count(); ++i) ReadEveryWay(array, i);
  ReadEveryWay(array, INT32_MIN);
  ReadEveryWay(array, INT32_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source = fuzz::AsText(data, size);
  for (ujson::CodePage code_page : fuzz::kCodePages) {
    ujson::SetActiveCodePage(code_page);
    try {
      const ujson::TJSONObject document(source);
      fuzz::ForEachContainer(document, CheckObject, CheckArray);
    } catch (const ujson::ParseException&) {
    } catch (const ujson::EConvertError&) {
    }
  }
  return 0;
}
