// The base of every newer service of the client: binds the service to the
// shared HTTP client (15-second time-out), installs the reply preprocessor,
// builds request URLs on the site and upload hosts, and sends every request
// with the client identity headers and the screen-name headers. Services
// derive from it and are process-wide singletons. Main thread.
#pragma once

#include <memory>
#include <string>

#include "foundation/http/CommonHttpRequestService.h"

namespace kelvo {

class KXHttpRequestService : public CommonHttpRequestService {
 public:
  // The time-out, in seconds, that every service sets on the shared client.
  static constexpr double kTimeoutInterval = 15;

  // Uses the shared default client and sets its time-out (again, for each
  // service made), a new KXHttpObservablePreprocesser, and default headers
  // "User-Agent" and "KX-UA" holding the identity string as it is now.
  KXHttpRequestService();
  ~KXHttpRequestService() override;

  // Replaces the task's headers by the default headers plus "Source" and
  // "Current", the previous and current screen names ("" before any screen
  // was recorded), then starts it as the base does (which raises for a
  // missing task, target, option or caller).
  void startHttpTask(const std::shared_ptr<HttpRequestTask>& task) override;

 protected:
  // The shared instance of a service class, made by `make` on first use and
  // never destroyed: screens standing at exit still stop their requests
  // through it while the process's statics go. For getInstance().
  template <typename Service, typename Make>
  static const std::shared_ptr<Service>& sharedInstance(Make make) {
    static const auto* instance = new std::shared_ptr<Service>(make());
    return *instance;
  }

  // The site base URL, "/", `path`.
  static std::string getRequestUrl(const std::string& path);
  // The upload base URL, "/", `path`.
  static std::string getUploadRequestUrl(const std::string& path);
};

}  // namespace kelvo
