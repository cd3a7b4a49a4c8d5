#include "HostChecks.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Url.h"
#include "platform/media/PcmFile.h"
#include "platform/net/URLContents.h"
#include "platform/sdk/speech/WavAudio.h"

namespace kelvo::host {
namespace {

Error sandboxError(const std::string& root, const std::string& why) {
  return makeError(kHostCheckErrorDomain, kSandboxUnusable, "the sandbox " + root + " cannot be used: " + why);
}

// Writing is the only sure test: permissions, read-only mounts, a file or a
// link loop in a folder's place all show here. The probe is a new file of
// its own name (nothing of the folder is replaced) and is removed at once,
// so it is not forced to disk; its name is one the sandbox's clean-up of
// half-written files removes, should the host be killed in between.
Result<void> checkWritableFolder(const std::string& folder) {
  if (auto made = Files::createDirectory(folder); !made) return made.error();
  if (!Files::isDirectory(folder)) return makeError(kHostCheckErrorDomain, kSandboxUnusable, folder + " is not a folder");
  std::string probe = folder + "/.kelvo-write-check.tmp-XXXXXX";
  const auto failed = [&](const char* what) {
    return makeError(kHostCheckErrorDomain, kSandboxUnusable,
                     std::string("cannot ") + what + " " + probe + ": " + std::strerror(errno));
  };
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return failed("create");
  constexpr char kProbe[] = "ok";
  const bool written = ::write(fd, kProbe, sizeof kProbe - 1) == static_cast<ssize_t>(sizeof kProbe - 1);
  Result<void> result;
  if (!written) result = failed("write");
  if (::close(fd) != 0 && result) result = failed("write");
  if (::unlink(probe.c_str()) != 0 && result) result = failed("remove");
  return result;
}

}  // namespace

Result<void> checkSandbox(const std::string& root) {
  for (std::string_view sub : {"", "/Documents", "/Library", "/Library/Caches", "/Library/Preferences", "/tmp"}) {
    if (auto usable = checkWritableFolder(root + std::string(sub)); !usable) {
      return sandboxError(root, usable.error().description);
    }
  }
  return {};
}

Result<void> checkBundle(const std::string& root) {
  auto fail = [&](const std::string& why) {
    return makeError(kHostCheckErrorDomain, kBundleUnusable, "the bundle " + root + " cannot be used: " + why);
  };
  if (!Files::isDirectory(root)) return fail("it is not a folder");
  auto info = PropertyList::readFile(root + "/Info.plist");
  if (!info) return fail("Info.plist: " + info.error().description);
  if (!info->is_object()) return fail("Info.plist is not a dictionary");
  return {};
}

Result<void> checkServerURL(const std::string& role, const std::string& url) {
  const auto parsed = Url::parse(url);
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https") || parsed->host.empty()) {
    return makeError(kHostCheckErrorDomain, kServerURLInvalid,
                     "the " + role + " server URL \"" + url + "\" is not an http or https URL");
  }
  return {};
}

Result<void> checkServer(const std::string& role, const std::string& url, double timeoutSeconds) {
  if (auto valid = checkServerURL(role, url); !valid) return valid;
  if (auto reply = URLContents::dataWithContentsOfURL(url, timeoutSeconds); !reply) {
    return makeError(kHostCheckErrorDomain, kServerUnreachable,
                     "cannot reach the " + role + " server " + url + ": " + reply.error().description);
  }
  return {};
}

Result<void> checkPhoto(const std::string& path) {
  auto data = Files::read(path);
  if (!data) return makeError(kHostCheckErrorDomain, kMediaUnusable, "cannot read the photo " + path);
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr unsigned char kJpeg[] = {0xff, 0xd8, 0xff};
  const auto startsWith = [&](const unsigned char* magic, std::size_t size) {
    return data->size() >= size && std::equal(magic, magic + size, data->begin());
  };
  if (!startsWith(kPng, sizeof kPng) && !startsWith(kJpeg, sizeof kJpeg)) {
    return makeError(kHostCheckErrorDomain, kMediaUnusable, path + " is not a JPEG or PNG picture");
  }
  return {};
}

namespace {

// `role` names the file in the message ("speech").
Result<void> checkSound(const std::string& role, const std::string& path) {
  auto data = Files::read(path);
  if (!data) return makeError(kHostCheckErrorDomain, kMediaUnusable, "cannot read the " + role + " " + path);
  // The rate the recognizer listens at; any rate decodes the same way.
  constexpr int kListeningRate = 16000;
  if (!WavAudio::decodeMono(*data, kListeningRate)) {
    return makeError(kHostCheckErrorDomain, kMediaUnusable, path + " is not a PCM WAV file");
  }
  return {};
}

}  // namespace

Result<void> checkSpeech(const std::string& path) { return checkSound("speech", path); }

Result<void> checkVoice(const std::string& path) {
  auto data = Files::read(path);
  if (!data) return makeError(kHostCheckErrorDomain, kMediaUnusable, "cannot read the voice " + path);
  // The recorder's microphone reads 16-bit samples only: with any other
  // file every recording would fail to start.
  if (!readWavPcm(*data)) return makeError(kHostCheckErrorDomain, kMediaUnusable, path + " is not a 16-bit PCM WAV file");
  return {};
}

}  // namespace kelvo::host
