// MP3 conversion of a 60-second voice recording (16 kHz, mono, 16-bit PCM),
// whole process against whole process: the client's AudioConverter in a
// process of its own (bench_audio_converter_child, which links the converter
// and what it runs on alone: sandbox, run loop, the global queue's encoding
// and the hop back) against the `lame` command-line encoder at the same
// settings (LAME's default variable bit rate, quality 4, no ReplayGain
// analysis, which the converter does not do either) on the same samples.
// Compare the two times, or the "audio_x" counters (seconds of sound encoded
// per second); the target is within 1.25.
// Why 1.25 and not closer: both run the same encoder on the same samples and
// write the same frames, and the converter's process executes no more
// instructions than the command line's (0.98 times, counted) and takes no
// longer at a load of 15 on eight processors, or pinned to one or two
// processors shared with busy loops (0.92 to 1.01 times). What the command
// line does not do is what the client must: encode off the main thread and
// answer on it, so its process starts a worker thread and wakes the main
// thread at the end. Only with every processor loaded three to seven times
// over, where a new or woken thread waits for a turn, does the converter's
// process take longer: 1.15 to 1.22 times; 1.25 leaves that room and no
// more.
// Before timing, one run of each is compared: the audio frames (everything
// after the tag frame) must be identical, else the comparison is reported as
// not like with like ("same_frames" 0). Without `lame` on the PATH the
// comparison is skipped with a message. Runs in a temporary sandbox that it
// removes at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "capture/audio/AudioConverter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

constexpr int kSampleRate = 16000;
constexpr double kSeconds = 60;

// Speech-like test sound: a few harmonics under a slow swell, so the
// encoder has real work at every bit rate it picks.
Bytes pcmSamples() {
  const auto frames = static_cast<std::size_t>(kSeconds * kSampleRate);
  Bytes pcm;
  pcm.reserve(frames * 2);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double swell = 0.55 + 0.45 * std::sin(2 * std::numbers::pi * 0.7 * t);
    double v = 0;
    for (int h = 1; h <= 6; ++h) v += std::sin(2 * std::numbers::pi * 180 * h * t) / h;
    noise = noise * 1664525 + 1013904223;
    v = swell * v * 5000 + static_cast<double>(noise >> 20) - 2048;
    const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v)));
    pcm.push_back(static_cast<std::uint8_t>(sample & 0xFF));
    pcm.push_back(static_cast<std::uint8_t>(sample >> 8));
  }
  return pcm;
}

struct Fixture {
  std::string recording;  // the recorder's 4096-byte header, then the samples
  std::string raw;        // the same samples alone, for the command line
};

const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f{Sandbox::tmpPath() + "/bench.caf", Sandbox::tmpPath() + "/bench.pcm"};
    const Bytes pcm = pcmSamples();
    const auto header = static_cast<std::size_t>(AudioConverter::kRecordingHeaderBytes);
    Bytes withHeader(header + pcm.size(), 0);
    std::copy(pcm.begin(), pcm.end(), withHeader.begin() + static_cast<std::ptrdiff_t>(header));
    if (!Files::writeAtomically(f.recording, withHeader).ok() || !Files::writeAtomically(f.raw, pcm).ok()) {
      std::fprintf(stderr, "cannot write the recording\n");
      std::exit(1);
    }
    return f;
  }();
  return made;
}

std::optional<std::string> findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::stringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}


// Debian's `lame` reads raw input through libsndfile and warns about it on
// every run, --quiet or not: the children's errors are thrown away.
using bench::runProcess;

std::vector<std::string> converterCommand(const std::string& target) {
  return {KELVO_CONVERTER_CHILD, fixture().recording, target};
}

// Raw 16-bit little-endian signed mono input at 16 kHz; -V 4 with the new VBR
// code is LAME's default variable-bit-rate mode, which the converter selects.
std::optional<std::vector<std::string>> lameCommand(const std::string& target) {
  const auto lame = findOnPath("lame");
  if (!lame) return std::nullopt;
  return std::vector<std::string>{*lame,  "--quiet", "--noreplaygain", "-r", "-s", "16", "--bitwidth", "16",
                                  "--signed", "--little-endian", "-m", "m", "-V", "4", fixture().raw, target};
}

// The audio frames of an MP3 file: what follows an ID3v2 tag and the first
// frame (the encoder's tag frame), up to an ID3v1 tag.
std::optional<Bytes> audioFrames(const std::string& path) {
  auto data = Files::read(path);
  if (!data.ok()) return std::nullopt;
  const Bytes& bytes = *data;
  std::size_t at = 0;
  if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
    at = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
  }
  if (at + 4 > bytes.size() || bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) return std::nullopt;
  // Layer III only: the version picks the tables.
  static constexpr int kMpeg1Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr int kMpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  const int version = (bytes[at + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int rateIndex = bytes[at + 2] >> 4;
  const int sampleIndex = (bytes[at + 2] >> 2) & 3;
  if (version == 1 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3) return std::nullopt;
  const bool mpeg1 = version == 3;
  const int bitRate = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[rateIndex] * 1000;
  const int sampleRate = kSampleRates[mpeg1 ? 0 : version == 2 ? 1 : 2][sampleIndex];
  const std::size_t frameBytes = static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitRate / sampleRate + ((bytes[at + 2] >> 1) & 1));
  at += frameBytes;
  std::size_t end = bytes.size();
  if (end >= at + 128 && bytes[end - 128] == 'T' && bytes[end - 127] == 'A' && bytes[end - 126] == 'G') end -= 128;
  if (at > end) return std::nullopt;
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

// 1 when one run of each gives the same audio frames, 0 when not, -1 when
// there is no `lame` or a run failed.
int sameFrames() {
  static const int same = [] {
    const std::string ours = Sandbox::tmpPath() + "/check-converter.mp3";
    const std::string theirs = Sandbox::tmpPath() + "/check-command-line.mp3";
    const auto lame = lameCommand(theirs);
    if (!lame || !runProcess(converterCommand(ours)) || !runProcess(*lame)) return -1;
    const auto a = audioFrames(ours);
    const auto b = audioFrames(theirs);
    if (!a || !b) return -1;
    if (*a != *b) {
      std::fprintf(stderr, "bench_audio_converter: the audio frames differ (%zu against %zu bytes): not like with like\n",
                   a->size(), b->size());
    }
    return *a == *b ? 1 : 0;
  }();
  return same;
}

void setAudioCounter(benchmark::State& state) {
  state.counters["audio_x"] =
      benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AudioConverter(benchmark::State& state) {
  const std::string target = Sandbox::tmpPath() + "/converter.mp3";
  const auto command = converterCommand(target);
  for (auto _ : state) {
    if (!runProcess(command)) {
      state.SkipWithError("the conversion failed");
      break;
    }
  }
  setAudioCounter(state);
  state.counters["same_frames"] = sameFrames();
  if (auto attributes = Files::attributes(target); attributes.ok()) {
    state.counters["mp3_bytes"] = static_cast<double>(attributes->size);
  }
}

void BM_LameCommandLine(benchmark::State& state) {
  const std::string target = Sandbox::tmpPath() + "/command-line.mp3";
  const auto command = lameCommand(target);
  if (!command) {
    state.SkipWithError("no `lame` on the PATH (Debian package lame): command-line comparison skipped");
    return;
  }
  for (auto _ : state) {
    if (!runProcess(*command)) {
      state.SkipWithError("the lame command failed");
      break;
    }
  }
  setAudioCounter(state);
  state.counters["same_frames"] = sameFrames();
  if (auto attributes = Files::attributes(target); attributes.ok()) {
    state.counters["mp3_bytes"] = static_cast<double>(attributes->size);
  }
}

// Wall time: both run in child processes.
BENCHMARK(BM_AudioConverter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_LameCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  std::string root = (std::filesystem::temp_directory_path() / "kelvo-bench-XXXXXX").string();
  if (!::mkdtemp(root.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  kelvo::Sandbox::setRoot(root);
  std::error_code ignored;
  std::filesystem::create_directories(kelvo::Sandbox::tmpPath(), ignored);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(root, ignored);
  return 0;
}
