/*
 * Makes the shared empty clip refuse every write: each setter throws through one helper. exists
 * and empty are fixed answers rather than derived from fields.
 */
#include "capture/model/EmptyAudioSource.h"

#include "platform/foundation/Exception.h"

namespace kelvo {
namespace {

// A single throw site, so every refused setter reports the same name and reason.
[[noreturn]] void refuse() {
  throw Exception(EmptyAudioSource::kExceptionName, EmptyAudioSource::kExceptionReason);
}

}  // namespace

// Fixed false rather than the base test over data and addresses.
bool EmptyAudioSource::exists() const { return false; }
bool EmptyAudioSource::empty() const { return true; }

void EmptyAudioSource::setData(std::shared_ptr<const Bytes>) { refuse(); }
void EmptyAudioSource::setDuration(double) { refuse(); }
void EmptyAudioSource::setNetURL(std::optional<std::string>) { refuse(); }
void EmptyAudioSource::setLocalURL(std::optional<std::string>) { refuse(); }
void EmptyAudioSource::setNumberOfChannels(std::uint64_t) { refuse(); }
void EmptyAudioSource::setSampleRate(float) { refuse(); }

}  // namespace kelvo
