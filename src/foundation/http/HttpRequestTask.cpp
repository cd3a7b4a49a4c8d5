#include "foundation/http/HttpRequestTask.h"

#include "foundation/http/HttpRequestOption.h"

namespace kelvo {

std::shared_ptr<HttpRequestTask> HttpRequestTask::task() { return std::make_shared<HttpRequestTask>(); }

HttpRequestTask::HttpRequestTask() : option(HttpRequestOption::option()) {}

void HttpRequestTask::setObject(const std::shared_ptr<void>& object) {
  object_ = object;
  objectAddress_ = object.get();
}

}  // namespace kelvo
