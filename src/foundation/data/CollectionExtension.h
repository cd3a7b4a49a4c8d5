// Lists and dictionaries (`Value`) to and from JSON and property-list bytes,
// in the forms the client's services and stores exchange them. Failures are
// error results, logged only where noted. Stateless functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::CollectionExtension {

using ByteView = std::span<const std::uint8_t>;

inline constexpr const char* kErrorDomain = "CollectionExtension";
enum ErrorCode : long {
  kNotAnArray = 1,        // a property list of another kind
  kNotADictionary = 2,    // the same
  kInvalidJson = 3,       // not JSON, nested too deeply, or a bare number, text, boolean or null at the top
  kNotWritableAsJson = 4, // not a list or dictionary, or holding data, NaN or non-UTF-8 text
};

// `plist` as an XML property list. On failure the reason is also written to
// the system log.
Result<Bytes> dataWithContentsOfPlist(const Value& plist);
// Property-list bytes of any format, parsed; the list (respectively the
// dictionary) it holds, an error for any other kind.
Result<Value> arrayWithContentsOfData(const Bytes& data);
Result<Value> dictionaryWithContentsOfData(const Bytes& data);

// JSON bytes parsed. Either form returns a top-level list or dictionary,
// whichever the bytes hold: the dictionary form does not refuse a list.
Result<Value> arrayWithJSONData(ByteView data);
Result<Value> dictionaryWithJSONData(ByteView data);
Result<Value> arrayWithJSONString(std::string_view text);
Result<Value> dictionaryWithJSONString(std::string_view text);

// A list or dictionary as pretty-printed JSON (a line per member, indented).
Result<Bytes> jsonData(const Value& collection);
Result<std::string> jsonString(const Value& collection);

// Where writeJsonString puts the text, a piece at a time as it is made.
class JsonTextSink {
 public:
  virtual ~JsonTextSink() = default;
  virtual void append(char c) = 0;
  virtual void append(const char* text, std::size_t length) = 0;
};

// The text jsonString gives, handed to `sink` as it is written instead of
// kept in a string of its own. Fails as jsonString does; a value holding
// data or a non-finite number fails before anything is written, text that
// is not UTF-8 once part of the text has gone to the sink.
Result<void> writeJsonString(const Value& collection, JsonTextSink& sink);

// Appends JSON text to a string so that it can stand inside a page's
// script element: "<", ">" and "&" (which JSON has only inside strings)
// become \u escapes that read back as the same characters, so no
// "</script>" or comment in the data can end the script early.
class ScriptJsonSink : public JsonTextSink {
 public:
  explicit ScriptJsonSink(std::string& out) : out_(out) {}
  void append(char c) override;
  void append(const char* text, std::size_t length) override;

 private:
  std::string& out_;
};

}  // namespace kelvo::CollectionExtension
