#include "support/Reply.h"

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

}  // namespace kelvo::testing
