/*
 * Records by resampling a WAV file, read whole from the session's microphone, into a CAF file of
 * 16-bit PCM, driven by the system clock instead of a live input. Nothing is written on a timer.
 * catchUp turns the elapsed recording time into a frame count, and writeFrames appends the frames
 * beyond framesWritten_, summing channel 0 for the meters. The Idle, Recording, Paused and Stopped
 * states gate each call. A stop or a write failure closes the file, patching the data chunk's
 * size, and the delegate hears of it on a later run-loop turn.
 */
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
#include "platform/media/MediaFile.h"
#include "platform/media/PcmFile.h"

namespace kelvo {

// The recorder's public offset and the CAF writer's must agree, or readers would look for samples
// in the wrong place.
static_assert(AVAudioRecorder::kDataOffset == kCafPcmDataOffset);

namespace {

// 'fmt?': the format is not supported.
constexpr long kUnsupportedFormatError = 1718449215;
constexpr const char* kPosixDomain = "NSPOSIXErrorDomain";

float decibels(double amplitude) {
  if (amplitude <= 0) return AVAudioRecorder::kSilencePower;
  // Relative to 32768: a level of 16384 gives about -6.02 dB, 32768 gives 0, and anything quieter
  // than -160 is raised to -160.
  return std::max(AVAudioRecorder::kSilencePower, static_cast<float>(20 * std::log10(amplitude / 32768.0)));
}

}  // namespace

Result<std::shared_ptr<AVAudioRecorder>> AVAudioRecorder::create(std::string path, const Value& settings) {
  const auto number = [&](const char* key) -> double {
    auto it = settings.find(key);
    // A missing or non-numeric setting reads as 0, which then fails the checks below.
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
  // A bare file name has an empty parent and is checked against the current directory; only the
  // folder must exist, not the file.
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
  auto wav = readWavPcm(*bytes);
  if (!wav) return false;
  // w+b truncates any earlier file at the path.
  std::FILE* file = std::fopen(path_.c_str(), "w+b");
  if (!file) return false;
  const auto header = cafPcmHeader(sampleRate_, channels_);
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
  // After a stop, clearing prepared_ makes prepareToRecord start a fresh file in place of the
  // finished one; after a pause the same file is extended.
  if (state_ == State::Stopped) prepared_ = false;
  if (!prepareToRecord()) return false;
  runStart_ = systemClock().now();
  state_ = State::Recording;
  scheduleLimit();
  return true;
}

bool AVAudioRecorder::recordForDuration(double seconds) {
  if (seconds <= 0) return false;
  // A limit is set only when a recording starts; a call while recording or paused continues under
  // the existing limit.
  if (state_ == State::Stopped || state_ == State::Idle) limit_ = seconds;
  return record();
}

double AVAudioRecorder::recordedSeconds() const {
  double seconds = secondsBefore_;
  if (state_ == State::Recording) seconds += systemClock().now() - runStart_;
  // Clamped so time past the limit writes no frames: 2 s before plus a 1.5 s run under a 3 s limit
  // gives 3.
  return limit_ > 0 ? std::min(seconds, limit_) : seconds;
}

void AVAudioRecorder::pause() {
  if (state_ != State::Recording) return;
  if (!catchUp()) return;
  // Read before state_ changes, since recordedSeconds counts the running time only while
  // Recording.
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
  // RMS of channel 0 over the frames since the last update; with no frames the average reads as
  // silence.
  averagePower_ = frames > 0 ? decibels(std::sqrt(squaresSinceUpdate_ / static_cast<double>(frames))) : kSilencePower;
  peakSinceUpdate_ = 0;
  squaresSinceUpdate_ = 0;
  framesSinceUpdate_ = 0;
}

float AVAudioRecorder::peakPowerForChannel(int channel) const {
  // Only channel 0 is measured, so every valid channel reports the same level.
  return meteringEnabled_ && channel >= 0 && channel < channels_ ? peakPower_ : kSilencePower;
}

float AVAudioRecorder::averagePowerForChannel(int channel) const {
  return meteringEnabled_ && channel >= 0 && channel < channels_ ? averagePower_ : kSilencePower;
}

bool AVAudioRecorder::catchUp() {
  // Without a file there is nothing to write; that counts as failure only while the state still
  // says Recording.
  if (!file_) return state_ != State::Recording;
  // The 1e-6 keeps rounding from losing a frame, so 0.5 s at 16000 Hz gives 8000.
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
      // An output channel beyond the input's reads the input's last channel, so a mono input fills
      // every channel.
      const auto source = static_cast<std::size_t>(std::min(c, inputChannels_ - 1));
      const auto sampleAt = [&](std::size_t frame) -> double {
        // Past the end of the WAV the input reads as 0, so the recording goes on in silence.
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
  // Most significant byte first, as CAF chunk sizes are big-endian.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(size >> (8 * (7 - i)));
  // If seeking fails the size stays as the header wrote it, and the file is still closed.
  if (std::fseek(file_, kCafPcmDataSizeOffset, SEEK_SET) == 0) std::fwrite(bytes, 1, sizeof bytes, file_);
  std::fclose(file_);
  file_ = nullptr;
}

void AVAudioRecorder::scheduleLimit() {
  cancelLimit();
  if (limit_ <= 0) return;
  std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
  // The limit minus what was recorded before, counted from this run's start: a 5 s limit with 2 s
  // before and a run started at clock 100 fires at 103.
  const double due = runStart_ + (limit_ - secondsBefore_);
  limitEvent_ = RunLoop::main().schedule(due, true, [weak] {
    auto me = weak.lock();
    if (!me || me->state_ != State::Recording) return;
    // Cleared before stop so that stop's cancelLimit does not cancel the event now running.
    me->limitEvent_ = 0;
    me->stop();
  });
}

void AVAudioRecorder::cancelLimit() {
  if (limitEvent_ != 0) RunLoop::main().cancel(std::exchange(limitEvent_, 0));
}

void AVAudioRecorder::postFinish(bool successfully) {
  std::weak_ptr<AVAudioRecorder> weak = weak_from_this();
  // Posted, so the notice never arrives inside stop; a recorder destroyed by then sends nothing.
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
