// How the upload services read a finished request: its result object and
// the address the upload host gave the file, and the results they make for a
// reply that lacks that address or for local data that cannot be sent.
// Stateless functions; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class HttpRequestObservable;
class ServiceResultObject;

namespace UploadReply {

// The result the service base's preprocessor made for the request; a new
// -2049 result when there is none (not a JSON request).
std::shared_ptr<ServiceResultObject> resultOf(const std::shared_ptr<HttpRequestObservable>& observable);
// The non-empty text at the dotted `path` of the parsed reply; nullopt when
// absent, empty or of another kind.
std::optional<std::string> addressOf(const std::shared_ptr<HttpRequestObservable>& observable,
                                     const std::string& path);
// -2049 with the malformed-reply text: a success reply without the file's
// address cannot be used, for the post would go out without its file.
std::shared_ptr<ServiceResultObject> missingAddressResult();
// -2049 with `detail`: the data to upload is missing or unreadable, so
// nothing was sent.
std::shared_ptr<ServiceResultObject> unreadableDataResult(const std::string& detail);

}  // namespace UploadReply
}  // namespace kelvo
