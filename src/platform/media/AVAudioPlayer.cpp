/*
 * Decodes a whole clip up front into interleaved 16-bit samples, from CAF PCM or from MP3 through
 * libmpg123. It then plays the clip against the system clock rather than a live stream. While
 * playing, the position is derived from positionDate_ plus elapsed time. catchUp hands the
 * session's AudioOutput every frame between framesHanded_ and that position whenever the time is
 * read, paused or seeked. A main run-loop event at the clip's end hands the rest, rewinds and
 * tells the delegate. framesHanded_ is reset with every change of position_, so frames are neither
 * handed twice nor skipped.
 */
#include "platform/media/AVAudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include <mpg123.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaFile.h"
#include "platform/media/PcmFile.h"

namespace kelvo {
namespace {

// 'typ?': the file is of a type the player does not read.
constexpr long kUnsupportedFileTypeError = 1954115647;
// 'dta?': the data is damaged.
constexpr long kInvalidFileError = 1685348671;

Error unsupported() {
  return Error{kOSStatusDomain, kUnsupportedFileTypeError,
               "The operation couldn’t be completed. (OSStatus error 1954115647.)"};
}

// An MP3 file starts with an ID3v2 tag or with the sync bits of an MPEG
// audio frame; a decoder left to hunt for sync would find "frames" in any
// long enough noise.
bool looksLikeMp3(const Bytes& data) {
  if (data.size() >= 3 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') return true;
  // Otherwise the first byte must be 0xFF and the next byte's top three bits set (the frame sync).
  // That byte's layer field (bits 1 and 2) must not be the reserved value 0.
  return data.size() >= 4 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && ((data[1] >> 1) & 3) != 0;
}


}  // namespace

Result<std::shared_ptr<AVAudioPlayer>> AVAudioPlayer::initWithData(const Bytes& data) { return decode(data); }

Result<std::shared_ptr<AVAudioPlayer>> AVAudioPlayer::initWithContentsOfURL(const std::string& url) {
  auto data = Files::read(pathOfURL(url));
  if (!data.ok()) return Error{kOSStatusDomain, 2003334207, "The operation couldn’t be completed. (OSStatus error 2003334207.)"};
  return decode(*data);
}

Result<std::shared_ptr<AVAudioPlayer>> AVAudioPlayer::decode(const Bytes& data) {
  if (auto pcm = readCafPcm(data)) {
    // Fewer samples than channels is not even one frame.
    if (pcm->samples.size() < static_cast<std::size_t>(pcm->channels)) return unsupported();
    std::shared_ptr<AVAudioPlayer> player(new AVAudioPlayer);
    player->samples_ = std::move(pcm->samples);
    player->sampleRate_ = pcm->sampleRate;
    player->channels_ = pcm->channels;
    // Drops a trailing partial frame: 7 samples in stereo become 6, so frame index times channels_
    // always stays inside samples_.
    player->samples_.resize(player->samples_.size() -
                            player->samples_.size() % static_cast<std::size_t>(player->channels_));
    return player;
  }
  if (!looksLikeMp3(data)) return unsupported();
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &error), mpg123_delete);
  if (!handle) return unsupported();
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  // 16-bit samples at whatever rate and channels the clip has.
  mpg123_format_none(handle.get());
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  // Every rate the library reports is enabled with mono and stereo, so the clip decodes at its own
  // rate and channel count, always as signed 16-bit.
  for (std::size_t i = 0; i < rateCount; ++i) {
    mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(handle.get()) != MPG123_OK) return unsupported();
  if (mpg123_feed(handle.get(), data.data(), data.size()) != MPG123_OK) return unsupported();

  std::shared_ptr<AVAudioPlayer> player(new AVAudioPlayer);
  std::vector<std::int16_t> buffer(32 * 1024);
  for (;;) {
    std::size_t done = 0;
    error = mpg123_read(handle.get(), buffer.data(), buffer.size() * sizeof(std::int16_t), &done);
    // channels_ still being 0 marks this as the first format reported, which is accepted as the
    // clip's format.
    if (error == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      mpg123_getformat(handle.get(), &rate, &channels, &encoding);
      // A stream that changes its format part-way is not one clip.
      if (player->channels_ != 0 && (player->channels_ != channels || player->sampleRate_ != rate)) break;
      player->sampleRate_ = static_cast<int>(rate);
      player->channels_ = channels;
    }
    const std::size_t count = done / sizeof(std::int16_t);
    player->samples_.insert(player->samples_.end(), buffer.begin(), buffer.begin() + static_cast<long>(count));
    // In feed mode NEED_MORE means the whole fed buffer is consumed, the usual end of the data.
    if (error == MPG123_NEED_MORE || error == MPG123_DONE) break;
    if (error != MPG123_OK && error != MPG123_NEW_FORMAT) {
      // The samples decoded so far stay; reachEnd sends this error instead of the finish notice
      // once they have played.
      player->decodeError_ = Error{kOSStatusDomain, kInvalidFileError, mpg123_strerror(handle.get())};
      break;
    }
  }
  if (player->channels_ <= 0 || player->sampleRate_ <= 0 || player->samples_.empty()) return unsupported();
  player->samples_.resize(player->samples_.size() - player->samples_.size() % static_cast<std::size_t>(player->channels_));
  return player;
}

AVAudioPlayer::~AVAudioPlayer() { cancelEnd(); }

double AVAudioPlayer::duration() const {
  if (channels_ <= 0 || sampleRate_ <= 0) return 0;
  // Whole frames over the rate: 88200 stereo samples at 44100 Hz give 1.0 second.
  return static_cast<double>(samples_.size() / static_cast<std::size_t>(channels_)) / sampleRate_;
}

double AVAudioPlayer::position() const {
  if (!playing_) return position_;
  // Capped at the duration so the position never runs past the end while waiting for reachEnd.
  return std::min(duration(), position_ + (systemClock().now() - positionDate_));
}

double AVAudioPlayer::currentTime() {
  catchUp();
  return position();
}

void AVAudioPlayer::setCurrentTime(double seconds) {
  // Catching up first hands the frames before the seek; framesHanded_ then jumps to the new frame,
  // so skipped frames are never handed.
  catchUp();
  position_ = std::clamp(seconds, 0.0, duration());
  positionDate_ = systemClock().now();
  framesHanded_ = static_cast<std::size_t>(std::floor(position_ * sampleRate_));
  if (playing_) scheduleEnd();
}

bool AVAudioPlayer::play() {
  if (playing_) return true;
  if (samples_.empty()) return false;
  if (position_ >= duration()) position_ = 0;
  positionDate_ = systemClock().now();
  // The frame under the start position, e.g. 0.25 s at 44100 Hz is frame 11025.
  framesHanded_ = static_cast<std::size_t>(std::floor(position_ * sampleRate_));
  playing_ = true;
  scheduleEnd();
  return true;
}

void AVAudioPlayer::pause() {
  if (!playing_) return;
  catchUp();
  // Must run while playing_ is still true, since position() adds elapsed time only while playing.
  position_ = position();
  playing_ = false;
  cancelEnd();
}

void AVAudioPlayer::stop() { pause(); }

void AVAudioPlayer::catchUp() {
  if (!playing_) return;
  const std::size_t total = samples_.size() / static_cast<std::size_t>(channels_);
  // The 1e-6 keeps a position meant to sit on a frame, like 0.5 s at 44100 Hz giving 22050, from
  // flooring to 22049 through rounding.
  const auto upTo = std::min(total, static_cast<std::size_t>(std::floor(position() * sampleRate_ + 1e-6)));
  if (upTo <= framesHanded_) return;
  AVAudioSession::sharedInstance()->output()->play(&samples_[framesHanded_ * static_cast<std::size_t>(channels_)],
                                                    upTo - framesHanded_, sampleRate_, channels_);
  framesHanded_ = upTo;
}

void AVAudioPlayer::scheduleEnd() {
  cancelEnd();
  std::weak_ptr<AVAudioPlayer> weak = weak_from_this();
  // Due when the remaining duration runs out on the clock; the weak pointer keeps the event from
  // holding the player alive.
  endEvent_ = RunLoop::main().schedule(positionDate_ + (duration() - position_), true, [weak] {
    if (auto me = weak.lock()) me->reachEnd();
  });
}

void AVAudioPlayer::cancelEnd() {
  if (endEvent_ != 0) RunLoop::main().cancel(std::exchange(endEvent_, 0));
}

void AVAudioPlayer::reachEnd() {
  endEvent_ = 0;
  if (!playing_) return;
  // Keeps the player alive through the delegate calls even if a delegate drops the owner's
  // reference.
  auto self = shared_from_this();
  const std::size_t total = samples_.size() / static_cast<std::size_t>(channels_);
  if (total > framesHanded_) {
    AVAudioSession::sharedInstance()->output()->play(&samples_[framesHanded_ * static_cast<std::size_t>(channels_)],
                                                      total - framesHanded_, sampleRate_, channels_);
  }
  playing_ = false;
  position_ = 0;
  framesHanded_ = 0;
  auto delegate = delegate_.lock();
  if (!delegate) return;
  // A decode error replaces the finish notice; either way the position is already back at 0.
  if (decodeError_) {
    delegate->audioPlayerDecodeErrorDidOccur(*this, *decodeError_);
  } else {
    delegate->audioPlayerDidFinishPlaying(*this, true);
  }
}

}  // namespace kelvo
