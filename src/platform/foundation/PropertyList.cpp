#include "platform/foundation/PropertyList.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <plist/plist.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace kelvo::PropertyList {
namespace {

// Seconds between 1970-01-01 and 2001-01-01, the epoch property lists count from.
constexpr double kEpoch2001 = 978307200.0;

struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

Error corrupt(std::string description) {
  return makeError(kErrorDomain, kCorrupt, std::move(description));
}
Error tooComplex(std::string description) {
  return makeError(kErrorDomain, kTooComplex, std::move(description));
}
Error unsupported(std::string description) {
  return makeError(kErrorDomain, kUnsupported, std::move(description));
}

std::uint64_t readBigEndian(const std::uint8_t* p, unsigned width) {
  std::uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

// libplist parses binary lists recursively and copies an object once per
// reference, so a hostile file nested deep enough overflows the stack and one
// that shares objects can expand exponentially. This walks the object graph
// without recursion and refuses such files before libplist sees them.
class BinaryCheck {
 public:
  explicit BinaryCheck(std::string_view in)
      : data_(reinterpret_cast<const std::uint8_t*>(in.data())), size_(in.size()) {}

  Result<void> run() {
    constexpr std::size_t kHeader = 8;
    constexpr std::size_t kTrailer = 32;
    if (size_ < kHeader + 1 + kTrailer) return corrupt("binary property list is truncated");
    if (std::memcmp(data_, "bplist00", kHeader) != 0) {
      return corrupt("unknown binary property list version");
    }
    const std::uint8_t* trailer = data_ + size_ - kTrailer;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    count_ = readBigEndian(trailer + 8, 8);
    const std::uint64_t top = readBigEndian(trailer + 16, 8);
    table_ = readBigEndian(trailer + 24, 8);
    const std::uint64_t objectsEnd = size_ - kTrailer;
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || count_ == 0 ||
        top >= count_ || table_ < kHeader + 1 || table_ > objectsEnd ||
        count_ > (objectsEnd - table_) / offsetSize_) {
      return corrupt("binary property list is truncated or damaged");
    }
    return walk(top);
  }

 private:
  struct Frame {
    std::uint64_t object;
    std::vector<std::uint64_t> children;
    std::size_t next = 0;
  };

  struct Header {
    std::uint8_t marker = 0;
    std::uint64_t count = 0;     // data, text and containers: the length
    std::uint64_t contents = 0;  // where what the object counts begins
  };

  // The objects a container refers to (none for a scalar); false when the
  // object or its references lie outside the file.
  bool childrenOf(std::uint64_t object, std::vector<std::uint64_t>& out) const {
    Header h;
    if (!header(object, h)) return false;
    const unsigned kind = h.marker >> 4;
    const bool isDict = kind == 0xD;
    if (kind != 0xA && kind != 0xB && kind != 0xC && !isDict) return true;
    const std::uint64_t count = h.count;
    const std::uint64_t pos = h.contents;
    const std::uint64_t room = (table_ - pos) / refSize_;
    if (count > room || (isDict && count > room / 2)) return false;
    const std::uint64_t refs = isDict ? count * 2 : count;
    out.reserve(refs);
    for (std::uint64_t i = 0; i < refs; ++i) {
      const std::uint64_t ref = readBigEndian(data_ + pos + i * refSize_, refSize_);
      if (ref >= count_) return false;
      if (isDict && i < count && !keyIsSafe(ref)) return false;
      out.push_back(ref);
    }
    return true;
  }

  // libplist asserts (aborting the process) when it hands out a key whose
  // UTF-16 text holds a NUL; such a key is damage.
  bool keyIsSafe(std::uint64_t object) const {
    Header h;
    if (!header(object, h)) return false;
    if ((h.marker >> 4) != 0x6) return true;
    if (h.count > (table_ - h.contents) / 2) return false;
    const std::uint8_t* text = data_ + h.contents;
    for (std::uint64_t i = 0; i < h.count; ++i) {
      if (text[2 * i] == 0 && text[2 * i + 1] == 0) return false;
    }
    return true;
  }

  // False when the object or its length lies outside the object area.
  bool header(std::uint64_t object, Header& h) const {
    const std::uint64_t offset = readBigEndian(data_ + table_ + object * offsetSize_, offsetSize_);
    if (offset < 8 || offset >= table_) return false;
    h.marker = data_[offset];
    h.count = h.marker & 0x0F;
    h.contents = offset + 1;
    // Data, strings and containers give a length of 15 or more as an integer
    // object after the marker.
    const unsigned kind = h.marker >> 4;
    const bool counted = (kind >= 0x4 && kind <= 0x6) || kind >= 0xA;
    if (counted && h.count == 0x0F) {
      if (h.contents >= table_) return false;
      const std::uint8_t intMarker = data_[h.contents++];
      if ((intMarker >> 4) != 0x1) return false;
      const unsigned width = 1u << (intMarker & 0x0F);
      if (width > 8 || width > table_ - h.contents) return false;
      h.count = readBigEndian(data_ + h.contents, width);
      h.contents += width;
    }
    return true;
  }

  Result<void> walk(std::uint64_t top) {
    enum State : std::uint8_t { kUnseen, kOnPath, kDone };
    std::vector<State> state(count_, kUnseen);
    std::vector<std::uint64_t> nodes(count_, 0);   // expanded size, saturated
    std::vector<std::uint32_t> height(count_, 0);  // levels including itself
    std::vector<Frame> path;
    auto enter = [&](std::uint64_t object) -> Result<void> {
      if (path.size() > kMaxDepth) return tooComplex("property list is nested too deeply");
      Frame frame{object, {}, 0};
      if (!childrenOf(object, frame.children)) {
        return corrupt("binary property list is truncated or damaged");
      }
      state[object] = kOnPath;
      path.push_back(std::move(frame));
      return {};
    };
    if (auto entered = enter(top); !entered) return entered;
    while (!path.empty()) {
      Frame& frame = path.back();
      if (frame.next < frame.children.size()) {
        const std::uint64_t child = frame.children[frame.next++];
        if (state[child] == kOnPath) return corrupt("binary property list refers to itself");
        if (state[child] == kDone) {
          if (path.size() + height[child] > kMaxDepth + 1) {
            return tooComplex("property list is nested too deeply");
          }
          continue;
        }
        if (auto entered = enter(child); !entered) return entered;
        continue;
      }
      std::uint64_t total = 1;
      std::uint32_t levels = 0;
      for (std::uint64_t child : frame.children) {
        total = std::min<std::uint64_t>(total + nodes[child], kMaxNodes + 1);
        levels = std::max(levels, height[child]);
      }
      if (total > kMaxNodes) return tooComplex("property list expands to too many objects");
      nodes[frame.object] = total;
      height[frame.object] = levels + 1;
      state[frame.object] = kDone;
      path.pop_back();
    }
    return {};
  }

  const std::uint8_t* data_;
  std::size_t size_;
  unsigned offsetSize_ = 0;
  unsigned refSize_ = 0;
  std::uint64_t count_ = 0;
  std::uint64_t table_ = 0;
};

bool startsWithTag(std::string_view text, std::size_t at, std::string_view name) {
  if (text.compare(at, name.size(), name) != 0) return false;
  const std::size_t after = at + name.size();
  if (after >= text.size()) return true;
  const char c = text[after];
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// libplist's XML reader and writers recurse per nested array or dict; count the nesting
// first. Tags inside comments count too, which only errs on the safe side.
Result<void> checkXmlDepth(std::string_view text) {
  std::size_t depth = 0;
  for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
    if (startsWithTag(text, i + 1, "array") || startsWithTag(text, i + 1, "dict")) {
      const std::size_t close = text.find('>', i);
      if (close == std::string_view::npos) break;
      if (text[close - 1] == '/') continue;
      if (++depth > kMaxDepth) return tooComplex("property list is nested too deeply");
    } else if (startsWithTag(text, i + 1, "/array") || startsWithTag(text, i + 1, "/dict")) {
      if (depth > 0) --depth;
    }
  }
  return {};
}

// libplist hands out a date as whole seconds and a microsecond part whose sign
// is lost for dates before 2001; the binary form of the lone node holds the
// exact double.
double dateSince2001(plist_t node) {
  char* bin = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(node, &bin, &length);
  double seconds = 0;
  if (bin && length >= 17 && static_cast<std::uint8_t>(bin[8]) == 0x33) {
    seconds = std::bit_cast<double>(readBigEndian(reinterpret_cast<std::uint8_t*>(bin) + 9, 8));
  } else {
    std::int32_t sec = 0;
    std::int32_t usec = 0;
    plist_get_date_val(node, &sec, &usec);
    seconds = sec < 0 ? sec - usec / 1e6 : sec + usec / 1e6;
  }
  if (bin) plist_to_bin_free(bin);
  return seconds;
}

Value integerValue(plist_t node) {
  std::uint64_t bits = 0;
  plist_get_uint_val(node, &bits);
  if (bits <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return Value(static_cast<std::int64_t>(bits));
  }
  // libplist keeps one 64-bit field and marks values above INT64_MAX as
  // unsigned in a width it does not expose; a node built from the bits alone
  // (signed) compares equal only when the original was signed too.
  PlistPtr probe(plist_new_uint(bits));
  if (plist_compare_node_value(node, probe.get())) return Value(static_cast<std::int64_t>(bits));
  return Value(bits);
}

Result<Value> toValue(plist_t node, std::size_t depth) {
  if (depth > kMaxDepth) return tooComplex("property list is nested too deeply");
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT:
      return integerValue(node);
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING: {
      std::uint64_t length = 0;
      const char* p = plist_get_string_ptr(node, &length);
      std::string text = p ? std::string(p, length) : std::string();
      if (!Text::isValidUtf8(text)) return corrupt("property list text is not UTF-8");
      return Value(std::move(text));
    }
    case PLIST_KEY: {
      char* key = nullptr;
      plist_get_key_val(node, &key);
      std::string text = key ? std::string(key) : std::string();
      std::free(key);
      if (!Text::isValidUtf8(text)) return corrupt("property list key is not UTF-8");
      return Value(std::move(text));
    }
    case PLIST_DATA: {
      std::uint64_t length = 0;
      const char* p = plist_get_data_ptr(node, &length);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
      return Value::binary(p ? Bytes(bytes, bytes + length) : Bytes());
    }
    case PLIST_DATE:
      return makeDate(dateSince2001(node) + kEpoch2001);
    case PLIST_UID: {
      std::uint64_t uid = 0;
      plist_get_uid_val(node, &uid);
      return Value(uid);
    }
    case PLIST_ARRAY: {
      Value array = Value::array();
      const std::uint32_t n = plist_array_get_size(node);
      for (std::uint32_t i = 0; i < n; ++i) {
        plist_t item = plist_array_get_item(node, i);
        if (!item) return corrupt("property list array is damaged");
        auto v = toValue(item, depth + 1);
        if (!v) return v;
        array.push_back(std::move(v).value());
      }
      return array;
    }
    case PLIST_DICT: {
      Value dict = Value::object();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      Result<Value> failure = Value();
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!item) {
          std::free(key);
          break;
        }
        std::string name = key ? key : "";
        std::free(key);
        // A binary list's "ASCII" text may hold any byte; such text could
        // never be written back, so the list is refused whole.
        if (!Text::isValidUtf8(name)) {
          failure = corrupt("property list key is not UTF-8");
          break;
        }
        auto v = toValue(item, depth + 1);
        if (!v) {
          failure = v.error();
          break;
        }
        dict[name] = std::move(v).value();
      }
      std::free(it);
      if (!failure) return failure;
      return dict;
    }
    default:
      return corrupt("property list holds an object of unknown type");
  }
}

Result<Value> parse(std::string_view in) {
  if (in.empty()) return corrupt("property list is empty");
  if (in.size() > std::numeric_limits<std::uint32_t>::max()) {
    return tooComplex("property list is too large");
  }
  plist_t root = nullptr;
  if (in.starts_with("bplist")) {
    if (auto checked = BinaryCheck(in).run(); !checked) return checked.error();
    plist_from_bin(in.data(), static_cast<std::uint32_t>(in.size()), &root);
  } else {
    // The reader does not skip a UTF-8 byte order mark.
    if (in.starts_with("\xEF\xBB\xBF")) in.remove_prefix(3);
    if (auto checked = checkXmlDepth(in); !checked) return checked.error();
    plist_from_xml(in.data(), static_cast<std::uint32_t>(in.size()), &root);
  }
  if (!root) return corrupt("not a property list, or truncated");
  PlistPtr owned(root);
  return toValue(root, 0);
}

bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

// Values above INT64_MAX only keep their sign through libplist when it parsed
// them from text itself.
PlistPtr largeUnsigned(std::uint64_t v) {
  const std::string xml = "<plist><integer>" + std::to_string(v) + "</integer></plist>";
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &node);
  return PlistPtr(node);
}

// libplist makes date nodes from 32-bit seconds since 2001 only, yet keeps
// and writes a double, and reads any double from a binary list. So a date
// node is read from a one-object binary list: every date a list can carry
// (after 2069 and before 1932 too) can be written back.
Result<PlistPtr> dateNode(const Value& value, Format format) {
  // The XML form spells the year in four digits.
  constexpr double kFirstXmlDate = -62135596800.0;  // 0001-01-01
  constexpr double kEndOfXmlDates = 253402300800.0;  // 10000-01-01
  const double seconds = dateSeconds(value);
  if (format == Format::Xml && !(seconds >= kFirstXmlDate && seconds < kEndOfXmlDates)) {
    return unsupported("an XML property list holds dates of the years 1 to 9999 only");
  }
  const double since2001 = seconds - kEpoch2001;
  if (!std::isfinite(since2001)) return unsupported("a date must be a finite number of seconds");
  std::uint8_t list[8 + 9 + 1 + 32] = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x33};
  const auto bits = std::bit_cast<std::uint64_t>(since2001);
  for (int i = 0; i < 8; ++i) list[9 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  list[17] = 8;  // the offset table: the one object starts at byte 8
  std::uint8_t* trailer = list + 18;
  trailer[6] = 1;   // offset width
  trailer[7] = 1;   // reference width
  trailer[15] = 1;  // one object, the top one (0); the table at byte 17
  trailer[31] = 17;
  plist_t node = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(list), sizeof list, &node);
  if (!node || plist_get_node_type(node) != PLIST_DATE) {
    if (node) plist_free(node);
    return unsupported("date could not be written");
  }
  return PlistPtr(node);
}

Result<PlistPtr> toNode(const Value& value, Format format, std::size_t depth) {
  if (depth > kMaxDepth) return tooComplex("value is nested too deeply for a property list");
  switch (value.type()) {
    case Value::value_t::boolean:
      return PlistPtr(plist_new_bool(value.get<bool>() ? 1 : 0));
    case Value::value_t::number_integer:
      return PlistPtr(plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>())));
    case Value::value_t::number_unsigned: {
      const auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return PlistPtr(plist_new_uint(u));
      }
      PlistPtr node = largeUnsigned(u);
      if (!node) return unsupported("integer cannot be written");
      return node;
    }
    case Value::value_t::number_float:
      return PlistPtr(plist_new_real(value.get<double>()));
    case Value::value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      if (hasNul(s)) return unsupported("a property list string cannot hold a NUL character");
      return PlistPtr(plist_new_string(s.c_str()));
    }
    case Value::value_t::binary: {
      const auto& b = value.get_binary();
      return PlistPtr(plist_new_data(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    case Value::value_t::array: {
      PlistPtr array(plist_new_array());
      for (const auto& item : value) {
        auto child = toNode(item, format, depth + 1);
        if (!child) return child;
        plist_array_append_item(array.get(), child->release());
      }
      return array;
    }
    case Value::value_t::object: {
      if (isDate(value)) return dateNode(value, format);
      PlistPtr dict(plist_new_dict());
      for (const auto& [key, item] : value.items()) {
        if (hasNul(key)) return unsupported("a property list key cannot hold a NUL character");
        auto child = toNode(item, format, depth + 1);
        if (!child) return child;
        plist_dict_set_item(dict.get(), key.c_str(), child->release());
      }
      return dict;
    }
    case Value::value_t::null:
      return unsupported("null has no property list form");
    default:
      return unsupported("value has no property list form");
  }
}

}  // namespace

Result<Value> read(const Bytes& bytes) {
  return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<Value> read(std::string_view bytes) { return parse(bytes); }

Result<Value> readFile(const std::string& path) {
  auto bytes = Files::read(path);
  if (!bytes) return bytes.error();
  return read(*bytes);
}

Result<Bytes> write(const Value& value, Format format) {
  auto root = toNode(value, format, 0);
  if (!root) return root.error();
  char* out = nullptr;
  std::uint32_t length = 0;
  if (format == Format::Xml) {
    plist_to_xml(root->get(), &out, &length);
  } else {
    plist_to_bin(root->get(), &out, &length);
  }
  if (!out) return unsupported("property list could not be written");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(out);
  Bytes result(bytes, bytes + length);
  if (format == Format::Xml) {
    plist_to_xml_free(out);
  } else {
    plist_to_bin_free(out);
  }
  return result;
}

Result<void> check(const Value& value, Format format) {
  // Every refusal comes from making the nodes; writing made nodes out fails
  // only when memory does.
  auto root = toNode(value, format, 0);
  if (!root) return root.error();
  return {};
}

Result<void> writeFile(const std::string& path, const Value& value, Format format) {
  auto bytes = write(value, format);
  if (!bytes) return bytes.error();
  return Files::writeAtomically(path, *bytes);
}

Result<void> writeCacheFile(const std::string& path, const Value& value, Format format) {
  auto bytes = write(value, format);
  if (!bytes) return bytes.error();
  return Files::writeCacheFile(path, *bytes);
}

Value makeDate(double secondsSince1970) {
  Value date = Value::object();
  date[kDateKey] = secondsSince1970;
  return date;
}

bool isDate(const Value& value) {
  if (!value.is_object() || value.size() != 1) return false;
  auto it = value.find(kDateKey);
  return it != value.end() && it->is_number();
}

double dateSeconds(const Value& value) {
  return isDate(value) ? value.find(kDateKey)->get<double>() : 0.0;
}

}  // namespace kelvo::PropertyList
