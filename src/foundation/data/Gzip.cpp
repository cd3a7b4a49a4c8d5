#include "foundation/data/Gzip.h"

#include <algorithm>
#include <limits>

#include <zlib.h>

namespace kelvo::Gzip {
namespace {

// 15 window bits plus 16: write a gzip wrapper.
constexpr int kGzipWindowBits = 15 + 16;
// 15 window bits plus 32: accept a gzip or a zlib header.
constexpr int kAutoDetectWindowBits = 15 + 32;
constexpr int kMemoryLevel = 8;

// zlib counts in uInt; larger buffers are fed in slices of this size.
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();

Error zlibError(int code, const std::string& message, const char* zlibText) {
  std::string description = message;
  if (zlibText != nullptr && *zlibText != '\0') description += std::string(": ") + zlibText;
  return makeError(kErrorDomain, code, std::move(description));
}

uInt chunk(std::size_t available) { return static_cast<uInt>(std::min(available, kMaxChunk)); }

}  // namespace

std::string getInitErrorMessage(int code) {
  switch (code) {
    case Z_VERSION_ERROR:
      return "The version of zlib.h and the version of the library linked do not match.";
    case Z_MEM_ERROR:
      return "Insufficient memory.";
    case Z_STREAM_ERROR:
      return "Invalid parameter passed in to function.";
    default:
      return "Unknown error code";
  }
}

std::string getStatusCodeMessage(int code) {
  switch (code) {
    case Z_VERSION_ERROR:
      return "The version of zlib.h and the version of the library linked do not match.";
    case Z_BUF_ERROR:
      return "Ran out of output buffer for writing compressed bytes.";
    case Z_MEM_ERROR:
      return "Memory could not be allocated for processing.";
    case Z_DATA_ERROR:
      return "The deflate data was invalid or incomplete.";
    case Z_STREAM_ERROR:
      return "The stream state was inconsistent (e.g., next_in or next_out was NULL).";
    case Z_ERRNO:
      return "Error occured while reading file.";
    default:
      return "Unknown error code.";
  }
}

Result<Bytes> compress(ByteView data) {
  if (data.empty()) return Bytes{};

  z_stream stream{};
  int status = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                            Z_DEFAULT_STRATEGY);
  if (status != Z_OK) return zlibError(status, getInitErrorMessage(status), stream.msg);

  // A fixed room of a little over the input's length cannot hold the gzip
  // form of short or incompressible input (the wrapper alone is 18 bytes);
  // deflateBound is the most the stream can take, wrapper included.
  Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
  std::size_t inOffset = 0;
  do {
    std::size_t inLeft = data.size() - inOffset;
    uInt inChunk = chunk(inLeft);
    stream.next_in = const_cast<Bytef*>(data.data() + inOffset);
    stream.avail_in = inChunk;
    if (stream.total_out >= out.size()) out.resize(out.size() + std::max<std::size_t>(out.size() / 2, 64));
    std::size_t produced = static_cast<std::size_t>(stream.total_out);
    stream.next_out = out.data() + produced;
    stream.avail_out = chunk(out.size() - produced);
    status = deflate(&stream, inChunk == inLeft ? Z_FINISH : Z_NO_FLUSH);
    inOffset += inChunk - stream.avail_in;
  } while (status == Z_OK);
  std::size_t produced = static_cast<std::size_t>(stream.total_out);
  std::string text = stream.msg != nullptr ? stream.msg : "";
  deflateEnd(&stream);

  if (status != Z_STREAM_END) return zlibError(status, getStatusCodeMessage(status), text.c_str());
  out.resize(produced);
  return out;
}

Result<Bytes> decompress(ByteView data) {
  if (data.empty()) return Bytes{};

  z_stream stream{};
  int status = inflateInit2(&stream, kAutoDetectWindowBits);
  if (status != Z_OK) return zlibError(status, getInitErrorMessage(status), stream.msg);

  // Start at one and a half times the input. Growing by a fixed half of the
  // input each time would copy the buffer over and over for a highly
  // compressed stream, so the room doubles instead.
  Bytes out(data.size() + data.size() / 2);
  std::size_t inOffset = 0;
  do {
    std::size_t produced = static_cast<std::size_t>(stream.total_out);
    if (produced >= out.size()) out.resize(out.size() * 2);
    std::size_t inLeft = data.size() - inOffset;
    uInt inChunk = chunk(inLeft);
    stream.next_in = const_cast<Bytef*>(data.data() + inOffset);
    stream.avail_in = inChunk;
    stream.next_out = out.data() + produced;
    stream.avail_out = chunk(out.size() - produced);
    status = inflate(&stream, Z_SYNC_FLUSH);
    inOffset += inChunk - stream.avail_in;
  } while (status == Z_OK);
  std::size_t produced = static_cast<std::size_t>(stream.total_out);
  std::string text = stream.msg != nullptr ? stream.msg : "";
  inflateEnd(&stream);

  // A stream cut short ends in Z_BUF_ERROR: inflate could go no further
  // with the input it had.
  if (status != Z_STREAM_END) return zlibError(status, getStatusCodeMessage(status), text.c_str());
  out.resize(produced);
  return out;
}

}  // namespace kelvo::Gzip
