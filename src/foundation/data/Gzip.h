// Gzip compression of byte buffers: deflate inside a gzip wrapper on the way
// in, gzip or zlib streams on the way out. Used for scrambled bundle lists and
// for bodies the client packs. Stateless functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::Gzip {

using ByteView = std::span<const std::uint8_t>;

// Errors carry this domain, the zlib result code as their code, and the
// message of getStatusCodeMessage (or getInitErrorMessage when zlib could not
// start) followed by zlib's own text when it gives one: "<message>: <zlib text>".
inline constexpr const char* kErrorDomain = "Gzip";

// The bytes as one gzip member (default level, 32 KB window). Any input
// compresses, however short or incompressible. Empty input gives empty output.
Result<Bytes> compress(ByteView data);

// The bytes unpacked from a gzip or a zlib stream (told apart by the header).
// Empty input gives empty output. Anything that is not one whole stream
// (garbage, a stream cut short, a bad checksum) is an error; bytes after the
// end of the stream are ignored.
Result<Bytes> decompress(ByteView data);

// The texts for a zlib result code: when starting the stream, and after
// deflate or inflate ran.
std::string getInitErrorMessage(int code);
std::string getStatusCodeMessage(int code);

}  // namespace kelvo::Gzip
