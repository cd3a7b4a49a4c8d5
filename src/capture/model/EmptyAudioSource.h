// The clip that stands for no clip: what a failed download hands back.
// Exactly one exists, AudioSource::emptySource(), shared by every holder, so
// it never exists and writing any of its fields, numbers included, is a
// programming error.
// Main thread.
#pragma once

#include "capture/model/AudioSource.h"

namespace kelvo {

class EmptyAudioSource final : public AudioSource {
 public:
  static constexpr const char* kExceptionName = "illegal setting value";
  static constexpr const char* kExceptionReason = "empty audio source can't be set value";

  // Always false / true.
  bool exists() const override;
  bool empty() const override;

  // Each raises kelvo::Exception kExceptionName / kExceptionReason.
  void setData(std::shared_ptr<const Bytes> data) override;
  void setDuration(double duration) override;
  void setNetURL(std::optional<std::string> netURL) override;
  void setLocalURL(std::optional<std::string> localURL) override;
  void setNumberOfChannels(std::uint64_t numberOfChannels) override;
  void setSampleRate(float sampleRate) override;
};

}  // namespace kelvo
