#include "support/Reply.h"

#include <zlib.h>

#include <algorithm>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo::testing {

Reply Reply::json(const Value& body, int status) {
  Reply reply;
  reply.status = status;
  reply.body = body.dump();
  return reply;
}

Reply Reply::text(std::string body, std::string contentType, int status) {
  Reply reply;
  reply.status = status;
  reply.contentType = std::move(contentType);
  reply.body = std::move(body);
  return reply;
}

Reply Reply::closed() {
  Reply reply;
  reply.closeWithoutReply = true;
  return reply;
}

Reply Reply::nestedJson(std::size_t depth) {
  Reply reply;
  std::string body;
  body.reserve(depth * 6 + 1);
  for (std::size_t i = 0; i < depth; ++i) body += "{\"a\":";
  body += "0";
  body.append(depth, '}');
  reply.body = std::move(body);
  return reply;
}

Reply Reply::gzipBomb(std::size_t inflatedBytes) {
  z_stream stream{};
  // 15 window bits + 16: the gzip wrapper.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw Exception(kInternalInconsistencyException, "zlib cannot start a gzip stream");
  }
  // The zeros go in a block at a time, so the bomb never exists inflated here.
  const std::string zeros(64 * 1024, '\0');
  std::string out;
  char buffer[16 * 1024];
  std::size_t left = inflatedBytes;
  int rc = Z_OK;
  do {
    const std::size_t take = std::min(left, zeros.size());
    left -= take;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(take);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      rc = deflate(&stream, flush);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (left > 0);
  deflateEnd(&stream);
  if (rc != Z_STREAM_END) throw Exception(kInternalInconsistencyException, "zlib cannot finish the gzip stream");
  Reply reply;
  reply.contentType = "application/json; charset=utf-8";
  reply.body = std::move(out);
  reply.bodyIsGzip = true;
  return reply;
}

Reply& Reply::addCookies(std::size_t count, const std::string& attributes) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    std::string cookie = "c";
    cookie.append(number).append("=v").append(number);
    if (!attributes.empty()) cookie += "; " + attributes;
    setCookies.push_back(std::move(cookie));
  }
  return *this;
}

}  // namespace kelvo::testing
