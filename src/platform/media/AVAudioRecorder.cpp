#include "platform/media/AVAudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVAudioSession.h"

namespace kelvo {
namespace {

constexpr const char* kOSStatusDomain = "NSOSStatusErrorDomain";
// 'fmt?': the format is not supported.
constexpr long kUnsupportedFormatError = 1718449215;
constexpr const char* kPosixDomain = "NSPOSIXErrorDomain";

std::uint32_t readLittle(const Bytes& data, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
  return value;
}

struct Wav {
  std::vector<std::int16_t> samples;
  int sampleRate = 0;
  int channels = 0;
};

// 16-bit PCM of a RIFF/WAVE file (plain or extensible format); nullopt for
// anything else.
std::optional<Wav> readWav(const Bytes& data) {
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(&data[8], "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Wav wav;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= data.size()) {
    const std::uint32_t size = readLittle(data, at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t end = std::min(data.size(), body + size);
    if (std::memcmp(&data[at], "fmt ", 4) == 0 && size >= 16 && body + 16 <= data.size()) {
      const std::uint32_t format = readLittle(data, body, 2);
      wav.channels = static_cast<int>(readLittle(data, body + 2, 2));
      wav.sampleRate = static_cast<int>(readLittle(data, body + 4, 4));
      const std::uint32_t bits = readLittle(data, body + 14, 2);
      if ((format != 1 && format != 0xFFFE) || bits != 16 || wav.channels < 1 || wav.sampleRate < 1) {
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(&data[at], "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      const std::size_t count = (end - body) / 2;
      wav.samples.resize(count - count % static_cast<std::size_t>(wav.channels));
      for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<std::int16_t>(readLittle(data, body + 2 * i, 2));
      }
      return wav;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

void putBig(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putType(std::vector<std::uint8_t>& out, const char* type) { out.insert(out.end(), type, type + 4); }

// The CAF header up to the samples: file header, the 'desc' chunk, a 'free'
// chunk that pads to kDataOffset, then the 'data' chunk's header (size -1,
// "still being written") and its edit count.
std::vector<std::uint8_t> cafHeader(double sampleRate, int channels) {
  std::vector<std::uint8_t> out;
  putType(out, "caff");
  putBig(out, 1, 2);  // version
  putBig(out, 0, 2);  // flags
  putType(out, "desc");
  putBig(out, 32, 8);
  std::uint64_t rateBits = 0;
  std::memcpy(&rateBits, &sampleRate, sizeof rateBits);
  putBig(out, rateBits, 8);
  putType(out, "lpcm");
  putBig(out, 2, 4);  // kCAFLinearPCMFormatFlagIsLittleEndian
  putBig(out, static_cast<std::uint64_t>(2 * channels), 4);  // bytes per packet
  putBig(out, 1, 4);                                          // frames per packet
  putBig(out, static_cast<std::uint64_t>(channels), 4);
  putBig(out, 16, 4);  // bits per channel
  const std::size_t freeSize = AVAudioRecorder::kDataOffset - out.size() - 12 - 12 - 4;
  putType(out, "free");
  putBig(out, freeSize, 8);
  out.insert(out.end(), freeSize, 0);
  putType(out, "data");
  putBig(out, ~std::uint64_t{0}, 8);
  putBig(out, 0, 4);  // edit count
  return out;
}

float decibels(double amplitude) {
  if (amplitude <= 0) return AVAudioRecorder::kSilencePower;
  return std::max(AVAudioRecorder::kSilencePower, static_cast<float>(20 * std::log10(amplitude / 32768.0)));
}

}  // namespace

Result<std::shared_ptr<AVAudioRecorder>> AVAudioRecorder::create(std::string path, const Value& settings) {
  const auto number = [&](const char* key) -> double {
    auto it = settings.find(key);
    return it != settings.end() && it->is_number() ? it->get<double>() : 0;
  };
  const bool linear = number(AVFormatIDKey) == kAudioFormatLinearPCM;
  const double rate = number(AVSampleRateKey);
  const int channels = static_cast<int>(number(AVNumberOfChannelsKey));
  if (!settings.is_object() || !linear || rate <= 0 || channels < 1) {
    return Error{kOSStatusDomain, kUnsupportedFormatError,
                 "The operation couldn’t be completed. (OSStatus error 1718449215.)"};
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (path.empty() || !std::filesystem::is_directory(folder.empty() ? "." : folder, error)) {
    return Error{kPosixDomain, 2, "The operation couldn’t be completed. No such file or directory"};
  }
  return std::shared_ptr<AVAudioRecorder>(new AVAudioRecorder(std::move(path), rate, channels));
}

AVAudioRecorder::AVAudioRecorder(std::string path, double sampleRate, int channels)
    : path_(std::move(path)), sampleRate_(sampleRate), channels_(channels) {}

AVAudioRecorder::~AVAudioRecorder() {
  cancelLimit();
  closeFile();
}

bool AVAudioRecorder::prepareToRecord() {
  if (prepared_) return true;
  auto session = AVAudioSession::sharedInstance();
  if (!session->microphoneFile()) return false;
  auto bytes = Files::read(*session->microphoneFile());
  if (!bytes.ok()) return false;
  auto wav = readWav(*bytes);
  if (!wav) return false;
  std::FILE* file = std::fopen(path_.c_str(), "w+b");
  if (!file) return false;
  const auto header = cafHeader(sampleRate_, channels_);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size() || std::fflush(file) != 0) {
    std::fclose(file);
    std::remove(path_.c_str());
    return false;
  }
  file_ = file;
  input_ = std::move(wav->samples);
  inputRate_ = wav->sampleRate;
  inputChannels_ = wav->channels;
  framesWritten_ = 0;
  secondsBefore_ = 0;
  prepared_ = true;
  state_ = State::Idle;
  return true;
}

bool AVAudioRecorder::record() {
  if (state_ == State::Recording) return true;
  if (state_ == State::Stopped) prepared_ = false;
  if (!prepareToRecord()) return false;
  runStart_ = systemClock().now();
  state_ = State::Recording;
  scheduleLimit();
  return true;
}

bool AVAudioRecorder::recordForDuration(double seconds) {
  if (seconds <= 0) return false;
  if (state_ == State::Stopped || state_ == State::Idle) limit_ = seconds;
  return record();
}

double AVAudioRecorder::recordedSeconds() const {
  double seconds = secondsBefore_;
  if (state_ == State::Recording) seconds += systemClock().now() - runStart_;
  return limit_ > 0 ? std::min(seconds, limit_) : seconds;
}

void AVAudioRecorder::pause() {
  if (state_ != State::Recording) return;
  if (!catchUp()) return;
  secondsBefore_ = recordedSeconds();
  state_ = State::Paused;
  cancelLimit();
}

void AVAudioRecorder::stop() {
  if (state_ != State::Recording && state_ != State::Paused) return;
  const bool written = catchUp();
  if (!written) return;  // the encode error has ended it
  cancelLimit();
  state_ = State::Stopped;
  closeFile();
  postFinish(true);
}

bool AVAudioRecorder::deleteRecording() {
  if (state_ == State::Recording) return false;
  closeFile();
  prepared_ = false;
  return std::remove(path_.c_str()) == 0;
}

double AVAudioRecorder::currentTime() {
  if (state_ == State::Stopped || state_ == State::Idle) return 0;
  catchUp();
  return recordedSeconds();
}

void AVAudioRecorder::updateMeters() {
  if (!meteringEnabled_) return;
  catchUp();
  const std::size_t frames = framesSinceUpdate_;
  peakPower_ = decibels(peakSinceUpdate_);
  averagePower_ = frames > 0 ? decibels(std::sqrt(squaresSinceUpdate_ / static_cast<double>(frames))) : kSilencePower;
  peakSinceUpdate_ = 0;
  squaresSinceUpdate_ = 0;
  framesSinceUpdate_ = 0;
}

float AVAudioRecorder::peakPowerForChannel(int channel) const {
  return meteringEnabled_ && channel >= 0 && channel < channels_ ? peakPower_ : kSilencePower;
}

float AVAudioRecorder::averagePowerForChannel(int channel) const {
  return meteringEnabled_ && channel >= 0 && channel < channels_ ? averagePower_ : kSilencePower;
}

bool AVAudioRecorder::catchUp() {
  if (!file_) return state_ != State::Recording;
  const auto due = static_cast<std::size_t>(std::floor(recordedSeconds() * sampleRate_ + 1e-6));
  return writeFrames(due);
}

bool AVAudioRecorder::writeFrames(std::size_t upTo) {
  if (upTo <= framesWritten_) return true;
  const std::size_t count = upTo - framesWritten_;
  const std::size_t inputFrames = inputChannels_ > 0 ? input_.size() / static_cast<std::size_t>(inputChannels_) : 0;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count * static_cast<std::size_t>(channels_) * 2);
  for (std::size_t i = framesWritten_; i < upTo; ++i) {
    // The microphone's place for this frame, between two of its frames.
    const double at = static_cast<double>(i) * inputRate_ / sampleRate_;
    const auto first = static_cast<std::size_t>(at);
    const double weight = at - static_cast<double>(first);
    for (int c = 0; c < channels_; ++c) {
      const auto source = static_cast<std::size_t>(std::min(c, inputChannels_ - 1));
      const auto sampleAt = [&](std::size_t frame) -> double {
        return frame < inputFrames ? input_[frame * static_cast<std::size_t>(inputChannels_) + source] : 0.0;
      };
      const double value = sampleAt(first) * (1 - weight) + sampleAt(first + 1) * weight;
      const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
      if (c == 0) {
        peakSinceUpdate_ = std::max<std::int32_t>(peakSinceUpdate_, std::abs(static_cast<std::int32_t>(sample)));
        squaresSinceUpdate_ += static_cast<double>(sample) * sample;
      }
      const auto bits = static_cast<std::uint16_t>(sample);
      bytes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
  }
  framesSinceUpdate_ += count;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
    failEncoding(std::strerror(errno));
    return false;
  }
  framesWritten_ = upTo;
  return true;
}

void AVAudioRecorder::closeFile() {
  if (!file_) return;
  // The data chunk's size: its edit count and the samples.
  const std::uint64_t size = 4 + framesWritten_ * static_cast<std::uint64_t>(channels_) * 2;
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(size >> (8 * (7 - i)));
  if (std::fseek(file_, kDataOffset - 4 - 8, SEEK_SET) == 0) std::fwrite(bytes, 1, sizeof bytes, file_);
  std::fclose(file_);
  file_ = nullptr;
}

void AVAudioRecorder::scheduleLimit() {
  cancelLimit();
  if (limit_ <= 0) return;
  std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
  const double due = runStart_ + (limit_ - secondsBefore_);
  limitEvent_ = RunLoop::main().schedule(due, true, [weak] {
    auto me = weak.lock();
    if (!me || me->state_ != State::Recording) return;
    me->limitEvent_ = 0;
    me->stop();
  });
}

void AVAudioRecorder::cancelLimit() {
  if (limitEvent_ != 0) RunLoop::main().cancel(std::exchange(limitEvent_, 0));
}

void AVAudioRecorder::postFinish(bool successfully) {
  std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
  RunLoop::main().post([weak, successfully] {
    auto me = weak.lock();
    if (!me) return;
    if (auto delegate = me->delegate_.lock()) delegate->audioRecorderDidFinishRecording(*me, successfully);
  });
}

void AVAudioRecorder::failEncoding(const std::string& description) {
  cancelLimit();
  state_ = State::Stopped;
  closeFile();
  const Error error{kPosixDomain, errno, description};
  std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
  RunLoop::main().post([weak, error] {
    auto me = weak.lock();
    if (!me) return;
    if (auto delegate = me->delegate_.lock()) delegate->audioRecorderEncodeErrorDidOccur(*me, error);
  });
}

}  // namespace kelvo
