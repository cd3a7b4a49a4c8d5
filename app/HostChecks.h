// The host's checks before the client starts: a sandbox it can write, a
// bundle it can read, a site server it can reach. Each failure is one
// sentence naming the path or server and the reason, for the host to print
// before it exits non-zero. Main thread, before the run loop starts.
#pragma once

#include <string>

#include "platform/foundation/Result.h"

namespace kelvo::host {

inline constexpr const char* kHostCheckErrorDomain = "KelvoHostCheckErrorDomain";
enum HostCheckError : long {
  kSandboxUnusable = 1,
  kBundleUnusable = 2,
  kServerURLInvalid = 3,
  kServerUnreachable = 4,
  kMediaUnusable = 5,
};

// The sandbox at `root` and its standard folders exist (made when missing)
// and a file can be written and removed in each.
Result<void> checkSandbox(const std::string& root);

// The bundle at `root` is a folder whose Info.plist reads as a dictionary.
Result<void> checkBundle(const std::string& root);

// `url` is an http or https URL with a host. `role` names the server in the
// message ("upload").
Result<void> checkServerURL(const std::string& role, const std::string& url);

// `url` passes checkServerURL, and a GET of it gets any HTTP
// reply (its status does not matter) within `timeoutSeconds`. `role` names
// the server in the message ("site").
Result<void> checkServer(const std::string& role, const std::string& url, double timeoutSeconds);

// The files the camera and the microphone stand in with: `path` can be
// read and is a JPEG or PNG picture (the photo), a WAV file of PCM samples
// (the speech dictation hears) or a WAV file of 16-bit PCM samples (the
// voice recordings are made from). The message is the one line the host
// prints: "cannot read the photo PATH", "PATH is not a JPEG or PNG
// picture", "PATH is not a PCM WAV file", "PATH is not a 16-bit PCM WAV
// file".
Result<void> checkPhoto(const std::string& path);
Result<void> checkSpeech(const std::string& path);
Result<void> checkVoice(const std::string& path);

}  // namespace kelvo::host
