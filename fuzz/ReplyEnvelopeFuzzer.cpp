// A service reply's envelope: the bytes a JSON request got back, read as the
// request pipeline reads them (JSON, result code, detail, toast).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/KXHttpObservablePreprocesser.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::useScratchSandbox();
  static auto preprocesser = std::make_shared<KXHttpObservablePreprocesser>();
  auto observable = std::make_shared<HttpJsonObservable>();
  observable->option = HttpRequestOption::option();
  observable->source = std::make_shared<HttpRequestSource>();
  observable->source->requestState = HttpRequestSource::kDone;
  observable->source->receiveData = fuzz::bytesOf(data, size);
  preprocesser->handleHttpRequestObservableDone(observable);
  return 0;
}
