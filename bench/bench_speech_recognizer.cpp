// Recognising 3 s of English speech (espeak-ng's voice, made at the
// start into a temporary folder): the speech recognizer stand-in, listening
// to the WAV file on the manual clock (the clock advanced past the end of
// speech, the decoding waited for), against pocketsphinx decoding the same
// samples directly, fed in the same 100 ms pieces, with the same model (the
// full US English language model). Both decoders are loaded before timing.
// Compare the two times (the target: the stand-in within 1.2 times the
// direct decoding). Without espeak-ng on the PATH the program says so and
// stops.
#include <benchmark/benchmark.h>
#include <pocketsphinx.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/IFlySpeechUtility.h"
#include "platform/sdk/speech/EnglishSpeechEngine.h"
#include "platform/sdk/speech/IFlySpeechConstant.h"
#include "platform/sdk/speech/IFlySpeechError.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"
#include "platform/sdk/speech/IFlySpeechRecognizerDelegate.h"
#include "platform/sdk/speech/WavAudio.h"

namespace kelvo {
namespace {

constexpr const char* kSentence = "please help me with my homework about triangles";

std::string& wavPath() {
  static std::string path;
  return path;
}

class Completion : public IFlySpeechRecognizerDelegate {
 public:
  void onError(const IFlySpeechError& error) override {
    done = true;
    code = error.errorCode();
  }
  void onResults(const Value&, bool) override { ++pieces; }
  bool done = false;
  int code = -1;
  int pieces = 0;
};

void BM_StandInRecognizer(benchmark::State& state) {
  auto recognizer = IFlySpeechRecognizer::sharedInstance();
  IFlySpeechRecognizer::setMicrophoneFile(wavPath());
  IFlySpeechRecognizer::setEnglishGrammar("");
  recognizer->setParameter("16000", IFlySpeechConstant::kSampleRate);
  recognizer->setParameter(IFlySpeechConstant::kLanguageEnglish, IFlySpeechConstant::kLanguage);
  recognizer->setParameter("6000", IFlySpeechConstant::kFrontSilence);
  recognizer->setParameter("9000", IFlySpeechConstant::kEndSilence);
  auto samples = WavAudio::readMono(wavPath(), 16000);
  const double seconds = samples ? samples->size() / 16000.0 : 0;
  // Loads the model outside the timing.
  (void)EnglishSpeechEngine::shared()->decodeNow({0}, 16000, "");
  for (auto _ : state) {
    auto completion = std::make_shared<Completion>();
    recognizer->setDelegate(completion);
    recognizer->startListening();
    RunLoop::main().advance(seconds + 9.5);
    RunLoop::main().runUntil([&] { return completion->done; }, 60);
    if (completion->code != 0 || completion->pieces == 0) state.SkipWithError("the stand-in recognised nothing");
  }
  state.counters["speech_seconds"] = seconds;
}

void BM_PocketsphinxDirect(benchmark::State& state) {
  auto samples = WavAudio::readMono(wavPath(), 16000);
  if (!samples) return state.SkipWithError("no samples");
  const std::string dir = EnglishSpeechEngine::modelDirectory();
  const std::string hmm = dir + "/en-us", dict = dir + "/cmudict-en-us.dict", lm = dir + "/en-us.lm.bin";
  cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-lm",
                                 lm.c_str(), "-samprate", "16000", "-logfn", "/dev/null", nullptr);
  ps_decoder_t* decoder = ps_init(config);
  for (auto _ : state) {
    ps_start_utt(decoder);
    for (std::size_t at = 0; at < samples->size(); at += 1600) {
      const std::size_t n = std::min<std::size_t>(1600, samples->size() - at);
      ps_process_raw(decoder, samples->data() + at, n, FALSE, FALSE);
    }
    ps_end_utt(decoder);
    std::int32_t score = 0;
    const char* hypothesis = ps_get_hyp(decoder, &score);
    if (!hypothesis || !*hypothesis) state.SkipWithError("pocketsphinx recognised nothing");
    benchmark::DoNotOptimize(hypothesis);
  }
  state.counters["speech_seconds"] = samples->size() / 16000.0;
  ps_free(decoder);
  cmd_ln_free_r(config);
}

BENCHMARK(BM_StandInRecognizer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PocketsphinxDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "kelvo-speech-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  kelvo::wavPath() = folder + "/speech.wav";
  const std::string command = "espeak-ng -v en-us -w '" + kelvo::wavPath() + "' '" + kelvo::kSentence + "'";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "espeak-ng is needed to make the speech (scripts/setup installs it)\n");
    fs::remove_all(folder);
    return 1;
  }
  kelvo::installManualClock();
  kelvo::IFlySpeechUtility::createUtility("appid=bench,timeout=20000");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
