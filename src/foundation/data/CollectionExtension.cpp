#include "foundation/data/CollectionExtension.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo::CollectionExtension {
namespace {

Result<Value> parseJson(std::string_view text) {
  Result<Value> read = JsonText::parse(text);
  if (!read) return makeError(kErrorDomain, kInvalidJson, "the bytes are not JSON: " + read.error().description);
  Value parsed = std::move(read).value();
  // The platform's reader, asked for containers, refuses a bare value.
  if (!parsed.is_object() && !parsed.is_array()) {
    return makeError(kErrorDomain, kInvalidJson, "the JSON is not a list or a dictionary");
  }
  return parsed;
}

std::string_view textOf(ByteView data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

// Data and non-finite numbers have no JSON form (the writer would print an
// object of byte values or null for them). Walked with a stack, so a deeply
// nested value cannot exhaust the call stack.
bool holdsOnlyJsonValues(const Value& root) {
  std::vector<const Value*> pending{&root};
  while (!pending.empty()) {
    const Value* value = pending.back();
    pending.pop_back();
    if (value->is_binary()) return false;
    if (value->is_number_float() && !std::isfinite(value->get<double>())) return false;
    if (value->is_structured()) {
      for (const auto& member : *value) pending.push_back(&member);
    }
  }
  return true;
}

Result<Value> readPlistOfKind(const Bytes& data, bool wantDictionary) {
  auto plist = PropertyList::read(data);
  if (!plist) return plist.error();
  if (wantDictionary && !plist->is_object()) {
    return makeError(kErrorDomain, kNotADictionary, "the property list is not a dictionary");
  }
  if (!wantDictionary && !plist->is_array()) {
    return makeError(kErrorDomain, kNotAnArray, "the property list is not an array");
  }
  return plist;
}

// The serializer's output, passed on to a sink.
class SinkAdapter : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  explicit SinkAdapter(JsonTextSink& sink) : sink_(sink) {}
  void write_character(char c) override { sink_.append(c); }
  void write_characters(const char* s, std::size_t length) override { sink_.append(s, length); }

 private:
  JsonTextSink& sink_;
};

Result<void> writeJson(const Value& collection, nlohmann::detail::output_adapter_t<char> output) {
  if (!collection.is_object() && !collection.is_array()) {
    return makeError(kErrorDomain, kNotWritableAsJson, "only a list or a dictionary is written as JSON");
  }
  if (!holdsOnlyJsonValues(collection)) {
    return makeError(kErrorDomain, kNotWritableAsJson, "the value holds data or a number that is not finite");
  }
  try {
    nlohmann::detail::serializer<Value> writer(std::move(output), ' ', nlohmann::detail::error_handler_t::strict);
    writer.dump(collection, true, false, 2);
    return {};
  } catch (const nlohmann::json::exception& e) {
    // Text that is not UTF-8.
    return makeError(kErrorDomain, kNotWritableAsJson, e.what());
  }
}

}  // namespace

Result<Bytes> dataWithContentsOfPlist(const Value& plist) {
  auto bytes = PropertyList::write(plist, PropertyList::Format::Xml);
  if (!bytes) KXLog("%s", bytes.error().description.c_str());
  return bytes;
}

Result<Value> arrayWithContentsOfData(const Bytes& data) { return readPlistOfKind(data, false); }

Result<Value> dictionaryWithContentsOfData(const Bytes& data) { return readPlistOfKind(data, true); }

Result<Value> arrayWithJSONData(ByteView data) { return parseJson(textOf(data)); }

Result<Value> dictionaryWithJSONData(ByteView data) { return parseJson(textOf(data)); }

Result<Value> arrayWithJSONString(std::string_view text) { return parseJson(text); }

Result<Value> dictionaryWithJSONString(std::string_view text) { return parseJson(text); }

Result<std::string> jsonString(const Value& collection) {
  std::string text;
  auto written = writeJson(collection, std::make_shared<nlohmann::detail::output_string_adapter<char>>(text));
  if (!written) return written.error();
  return text;
}

Result<void> writeJsonString(const Value& collection, JsonTextSink& sink) {
  return writeJson(collection, std::make_shared<SinkAdapter>(sink));
}

Result<Bytes> jsonData(const Value& collection) {
  auto text = jsonString(collection);
  if (!text) return text.error();
  return Bytes(text->begin(), text->end());
}

namespace {

const char* scriptEscapeOf(char c) {
  switch (c) {
    case '<': return "\\u003c";
    case '>': return "\\u003e";
    case '&': return "\\u0026";
    default: return nullptr;
  }
}

}  // namespace

void ScriptJsonSink::append(char c) {
  if (const char* escape = scriptEscapeOf(c)) {
    out_.append(escape, 6);
  } else {
    out_.push_back(c);
  }
}

void ScriptJsonSink::append(const char* text, std::size_t length) {
  const char* end = text + length;
  for (const char* at = text; at != end;) {
    const char* special = std::find_if(at, end, [](char c) { return scriptEscapeOf(c) != nullptr; });
    out_.append(at, static_cast<std::size_t>(special - at));
    if (special == end) break;
    out_.append(scriptEscapeOf(*special), 6);
    at = special + 1;
  }
}

}  // namespace kelvo::CollectionExtension
