// Reads the property lists that the application bundle keeps scrambled and
// gzip-compressed ("JsonMapping", "UmsAopConfig"), and makes that form for
// the build-time scrambler, with one byte walk run in either direction.
// Class operations only; stateless, any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class DecryptPlist {
 public:
  // Errors of the wrong kind of list; gzip and file errors keep their own
  // domains (Gzip, the file system's).
  static constexpr const char* kErrorDomain = "DecryptPlist";
  static constexpr long kNotADictionaryError = 1;
  static constexpr long kNotAnArrayError = 2;

  // The dictionary stored in the file. A missing or unreadable file, a
  // damaged one, or a list of another kind is an error.
  static Result<Value> decryptDictionaryWithContentsOfFile(const std::string& path);
  // The same for a list (array).
  static Result<Value> decryptArrayWithContentsOfFile(const std::string& path);
  // The file's bytes unscrambled and decompressed: the serialised list.
  static Result<Bytes> originDataWithContentsOfFile(const std::string& path);
  // Unscrambles `buffer` in place and returns it decompressed.
  static Result<Bytes> decrypt(Bytes& buffer);

  // The inverse of decrypt: `serialisedList` gzip-compressed, then scrambled.
  static Result<Bytes> encrypt(std::span<const std::uint8_t> serialisedList);

  // The byte walk itself, in place; each undoes the other.
  static void scramble(Bytes& buffer);
  static void unscramble(Bytes& buffer);

 private:
  enum class Direction { Scramble, Unscramble };
  static void walk(Bytes& buffer, Direction direction);
  static Result<Value> readList(const std::string& path, bool wantDictionary);
};

}  // namespace kelvo
