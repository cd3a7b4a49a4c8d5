#include "platform/media/MovieDecoder.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

#include "platform/foundation/LateLibrary.h"

namespace kelvo {

namespace {

// FFmpeg's functions, found when the first movie opens: its libraries bring
// a hundred more with them, which a process that plays no movie (a launch)
// then never maps or relocates.
struct FFmpeg {
  decltype(&::avformat_open_input) avformat_open_input = nullptr;
  decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
  decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
  decltype(&::avformat_close_input) avformat_close_input = nullptr;
  decltype(&::av_read_frame) av_read_frame = nullptr;
  decltype(&::av_seek_frame) av_seek_frame = nullptr;
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
  decltype(&::avcodec_open2) avcodec_open2 = nullptr;
  decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
  decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
  decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
  decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;
  decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
  decltype(&::av_packet_free) av_packet_free = nullptr;
  decltype(&::av_packet_unref) av_packet_unref = nullptr;
  decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
  decltype(&::av_frame_free) av_frame_free = nullptr;
  decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
  decltype(&::sws_scale) sws_scale = nullptr;
  decltype(&::sws_freeContext) sws_freeContext = nullptr;
};

std::string libraryName(const char* name, int major) { return "lib" + std::string(name) + ".so." + std::to_string(major); }

// Null when a library or a function is missing; loaded once, kept for the
// process's life.
const FFmpeg* loadFFmpeg() {
  static const FFmpeg* const loaded = []() -> const FFmpeg* {
    void* avformat = openLateLibrary(libraryName("avformat", LIBAVFORMAT_VERSION_MAJOR).c_str());
    void* avcodec = openLateLibrary(libraryName("avcodec", LIBAVCODEC_VERSION_MAJOR).c_str());
    void* avutil = openLateLibrary(libraryName("avutil", LIBAVUTIL_VERSION_MAJOR).c_str());
    void* swscale = openLateLibrary(libraryName("swscale", LIBSWSCALE_VERSION_MAJOR).c_str());
    auto f = std::make_unique<FFmpeg>();
    LateSymbols symbols;
    symbols.bind(avformat, "avformat_open_input", f->avformat_open_input);
    symbols.bind(avformat, "avformat_find_stream_info", f->avformat_find_stream_info);
    symbols.bind(avformat, "av_find_best_stream", f->av_find_best_stream);
    symbols.bind(avformat, "avformat_close_input", f->avformat_close_input);
    symbols.bind(avformat, "av_read_frame", f->av_read_frame);
    symbols.bind(avformat, "av_seek_frame", f->av_seek_frame);
    symbols.bind(avcodec, "avcodec_alloc_context3", f->avcodec_alloc_context3);
    symbols.bind(avcodec, "avcodec_parameters_to_context", f->avcodec_parameters_to_context);
    symbols.bind(avcodec, "avcodec_open2", f->avcodec_open2);
    symbols.bind(avcodec, "avcodec_free_context", f->avcodec_free_context);
    symbols.bind(avcodec, "avcodec_send_packet", f->avcodec_send_packet);
    symbols.bind(avcodec, "avcodec_receive_frame", f->avcodec_receive_frame);
    symbols.bind(avcodec, "avcodec_flush_buffers", f->avcodec_flush_buffers);
    symbols.bind(avcodec, "av_packet_alloc", f->av_packet_alloc);
    symbols.bind(avcodec, "av_packet_free", f->av_packet_free);
    symbols.bind(avcodec, "av_packet_unref", f->av_packet_unref);
    symbols.bind(avutil, "av_frame_alloc", f->av_frame_alloc);
    symbols.bind(avutil, "av_frame_free", f->av_frame_free);
    symbols.bind(swscale, "sws_getCachedContext", f->sws_getCachedContext);
    symbols.bind(swscale, "sws_scale", f->sws_scale);
    symbols.bind(swscale, "sws_freeContext", f->sws_freeContext);
    return symbols.allFound() ? f.release() : nullptr;
  }();
  return loaded;
}

// Requires: loadFFmpeg() succeeded (a decoder exists only then).
const FFmpeg& ff() { return *loadFFmpeg(); }

struct FormatCloser {
  void operator()(AVFormatContext* c) const { ff().avformat_close_input(&c); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { ff().avcodec_free_context(&c); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { ff().av_frame_free(&f); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { ff().av_packet_free(&p); }
};
struct ScalerCloser {
  void operator()(SwsContext* s) const { ff().sws_freeContext(s); }
};

using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;

// Times a hair early still count as reached: frame times are fractions of
// a timescale and the clock's are sums of seconds.
constexpr double kTimeSlack = 1e-6;

}  // namespace

struct MovieDecoder::State {
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecCloser> codec;
  std::unique_ptr<AVPacket, PacketCloser> packet;
  std::unique_ptr<SwsContext, ScalerCloser> scaler;
  int stream = -1;
  double timeBase = 0;
  double startTime = 0;
  bool draining = false;
  bool ended = false;
  // The frame frameAt last answered (and its picture once converted), and
  // the one decoded after it, not shown yet.
  FramePtr current;
  double currentTime = 0;
  CGImageRef currentImage;
  FramePtr pending;
  double pendingTime = 0;

  double timeOf(const AVFrame& frame) const {
    const std::int64_t stamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return stamp == AV_NOPTS_VALUE ? currentTime : static_cast<double>(stamp) * timeBase - startTime;
  }

  // Decodes the next frame into `pending`; false at the end or on an error.
  bool decodeNext() {
    if (ended) return false;
    FramePtr frame(ff().av_frame_alloc());
    if (!frame) return false;
    for (;;) {
      const int got = ff().avcodec_receive_frame(codec.get(), frame.get());
      if (got == 0) {
        pendingTime = timeOf(*frame);
        pending = std::move(frame);
        return true;
      }
      if (got != AVERROR(EAGAIN) || draining) {
        ended = true;
        return false;
      }
      // The decoder wants more of the file.
      for (;;) {
        const int read = ff().av_read_frame(format.get(), packet.get());
        if (read < 0) {
          draining = true;
          ff().avcodec_send_packet(codec.get(), nullptr);
          break;
        }
        const bool ours = packet->stream_index == stream;
        const int sent = ours ? ff().avcodec_send_packet(codec.get(), packet.get()) : 0;
        ff().av_packet_unref(packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
          ended = true;
          return false;
        }
        if (ours) break;
      }
    }
  }

  void rewind() {
    ff().av_seek_frame(format.get(), stream, 0, AVSEEK_FLAG_BACKWARD);
    ff().avcodec_flush_buffers(codec.get());
    draining = ended = false;
    current.reset();
    currentImage.reset();
    pending.reset();
  }

  CGImageRef picture() {
    if (currentImage || !current) return currentImage;
    const int width = current->width;
    const int height = current->height;
    if (width <= 0 || height <= 0) return nullptr;
    scaler.reset(ff().sws_getCachedContext(scaler.release(), width, height, static_cast<AVPixelFormat>(current->format),
                                      width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) return nullptr;
    Bytes rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    ff().sws_scale(scaler.get(), current->data, current->linesize, 0, height, planes, strides);
    currentImage = CGImage::create(static_cast<std::size_t>(width), static_cast<std::size_t>(height), std::move(rgba));
    return currentImage;
  }
};

MovieDecoder::MovieDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::open(const std::string& path) {
  if (!loadFFmpeg()) return nullptr;
  auto state = std::make_unique<State>();
  AVFormatContext* format = nullptr;
  if (ff().avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return nullptr;
  state->format.reset(format);
  if (ff().avformat_find_stream_info(format, nullptr) < 0) return nullptr;
  const AVCodec* decoder = nullptr;
  state->stream = ff().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (state->stream < 0 || !decoder) return nullptr;
  const AVStream* stream = format->streams[state->stream];
  state->codec.reset(ff().avcodec_alloc_context3(decoder));
  if (!state->codec || ff().avcodec_parameters_to_context(state->codec.get(), stream->codecpar) < 0) return nullptr;
  // One thread: frames come out as soon as their packet goes in, and the
  // player decodes on the run loop's turn anyway.
  state->codec->thread_count = 1;
  if (ff().avcodec_open2(state->codec.get(), decoder, nullptr) < 0) return nullptr;
  state->packet.reset(ff().av_packet_alloc());
  if (!state->packet) return nullptr;
  state->timeBase = av_q2d(stream->time_base);
  state->startTime = stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * state->timeBase : 0;
  return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(state)));
}

CGImageRef MovieDecoder::frameAt(double seconds) {
  State& s = *state_;
  if (s.current && seconds + kTimeSlack < s.currentTime) s.rewind();
  for (;;) {
    if (!s.pending && !s.decodeNext()) break;
    // The first frame shows from the start, whatever its own time.
    if (s.current && s.pendingTime > seconds + kTimeSlack) break;
    s.current = std::move(s.pending);
    s.currentTime = s.pendingTime;
    s.currentImage.reset();
  }
  return s.picture();
}

std::optional<double> MovieDecoder::nextFrameTime() {
  State& s = *state_;
  if (!s.current) return std::nullopt;
  if (!s.pending && !s.decodeNext()) return std::nullopt;
  return s.pendingTime;
}

}  // namespace kelvo
