// MP3 conversion of a 60-second voice recording (16 kHz, mono, 16-bit PCM):
// AudioConverter, from the call to its answer on the main queue (the global
// queue's encoding and the hop back included), against the `lame`
// command-line encoder at the same settings (LAME's default variable bit
// rate, quality 4) on the same samples. Compare the two times, or the
// "audio_x" counters (seconds of sound encoded per second). Without `lame` on
// the PATH the comparison is skipped with a message. Runs in a temporary
// sandbox that it removes at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

#include "capture/audio/AudioConverter.h"
#include "capture/model/AudioSource.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

extern char** environ;

namespace kelvo {
namespace {

constexpr int kSampleRate = 16000;
constexpr double kSeconds = 60;
constexpr double kWaitSeconds = 120;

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

void setAudioCounter(benchmark::State& state) {
  state.counters["audio_x"] =
      benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AudioConverter(benchmark::State& state) {
  const Fixture& f = fixture();
  auto recording = std::make_shared<AudioSource>();
  recording->setLocalURL(f.recording);
  recording->setSampleRate(kSampleRate);
  recording->setNumberOfChannels(1);
  recording->setDuration(kSeconds);
  const std::string target = Sandbox::tmpPath() + "/converter.mp3";
  for (auto _ : state) {
    bool answered = false;
    std::shared_ptr<AudioSource> mp3;
    AudioConverter::convertToMp3(recording, target, [&](const std::shared_ptr<AudioSource>& made) {
      mp3 = made;
      answered = true;
    });
    if (!RunLoop::main().runUntil([&] { return answered; }, kWaitSeconds) || !mp3) {
      state.SkipWithError("the conversion failed");
      break;
    }
  }
  setAudioCounter(state);
  if (auto attributes = Files::attributes(target); attributes.ok()) {
    state.counters["mp3_bytes"] = static_cast<double>(attributes->size);
  }
}

void BM_LameCommandLine(benchmark::State& state) {
  const auto lame = findOnPath("lame");
  if (!lame) {
    state.SkipWithError("no `lame` on the PATH (Debian package lame): command-line comparison skipped");
    return;
  }
  const Fixture& f = fixture();
  const std::string target = Sandbox::tmpPath() + "/command-line.mp3";
  // Raw 16-bit little-endian signed mono input at 16 kHz; -V 4 with the new
  // VBR code is LAME's default variable-bit-rate mode, which the converter
  // selects.
  std::vector<std::string> args = {*lame, "--quiet", "-r", "-s", "16", "--bitwidth", "16", "--signed",
                                   "--little-endian", "-m", "m", "-V", "4", f.raw, target};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Debian's build reads raw input through libsndfile and warns about it on
  // every run, --quiet or not.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the lame command failed");
      break;
    }
  }
  ::posix_spawn_file_actions_destroy(&actions);
  setAudioCounter(state);
  if (auto attributes = Files::attributes(target); attributes.ok()) {
    state.counters["mp3_bytes"] = static_cast<double>(attributes->size);
  }
}

// Wall time: the converter encodes on a global queue, the command line in a
// child process; neither shows in the calling thread's CPU time.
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
