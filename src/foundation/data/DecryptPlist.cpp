#include "foundation/data/DecryptPlist.h"

#include "foundation/data/Gzip.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {
namespace {

// The walk's constants. They only have to agree between the two directions,
// which share this code; changing them makes every scrambled list in an
// existing bundle unreadable.
constexpr std::uint8_t kInitialState = 0x6B;
// The state bit that picks the distance to the next visited byte.
constexpr std::uint8_t kStepSelectBit = 0x10;
constexpr std::size_t kShortStep = 1;
constexpr std::size_t kLongStep = 3;

// The next state, from the scrambled value of the byte just visited.
std::uint8_t nextState(std::uint8_t scrambled) {
  return static_cast<std::uint8_t>(((scrambled << 3) | (scrambled >> 5)) ^ 0xA7);
}

}  // namespace

void DecryptPlist::walk(Bytes& buffer, Direction direction) {
  std::uint8_t state = kInitialState;
  for (std::size_t at = 0; at < buffer.size();) {
    // The state is always derived from the scrambled byte, so the reader
    // takes it before unscrambling and the writer after scrambling.
    std::uint8_t scrambled = buffer[at];
    buffer[at] ^= state;
    if (direction == Direction::Scramble) scrambled = buffer[at];
    std::size_t step = (state & kStepSelectBit) != 0 ? kLongStep : kShortStep;
    state = nextState(scrambled);
    at += step;
  }
}

void DecryptPlist::scramble(Bytes& buffer) { walk(buffer, Direction::Scramble); }

void DecryptPlist::unscramble(Bytes& buffer) { walk(buffer, Direction::Unscramble); }

Result<Bytes> DecryptPlist::decrypt(Bytes& buffer) {
  unscramble(buffer);
  return Gzip::decompress(buffer);
}

Result<Bytes> DecryptPlist::encrypt(std::span<const std::uint8_t> serialisedList) {
  auto compressed = Gzip::compress(serialisedList);
  if (!compressed) return compressed.error();
  scramble(*compressed);
  return compressed;
}

Result<Bytes> DecryptPlist::originDataWithContentsOfFile(const std::string& path) {
  auto bytes = Files::read(path);
  if (!bytes) return bytes.error();
  return decrypt(*bytes);
}

Result<Value> DecryptPlist::readList(const std::string& path, bool wantDictionary) {
  auto data = originDataWithContentsOfFile(path);
  if (!data) return data.error();
  auto list = PropertyList::read(*data);
  if (!list) return list.error();
  if (wantDictionary && !list->is_object()) {
    return makeError(kErrorDomain, kNotADictionaryError, path + " holds no dictionary");
  }
  if (!wantDictionary && !list->is_array()) {
    return makeError(kErrorDomain, kNotAnArrayError, path + " holds no array");
  }
  return list;
}

Result<Value> DecryptPlist::decryptDictionaryWithContentsOfFile(const std::string& path) {
  return readList(path, true);
}

Result<Value> DecryptPlist::decryptArrayWithContentsOfFile(const std::string& path) {
  return readList(path, false);
}

}  // namespace kelvo
