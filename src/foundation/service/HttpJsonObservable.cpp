#include "foundation/service/HttpJsonObservable.h"

#include "foundation/service/ServiceResultObject.h"

namespace kelvo {

HttpJsonObservable::HttpJsonObservable() = default;
HttpJsonObservable::~HttpJsonObservable() = default;

}  // namespace kelvo
