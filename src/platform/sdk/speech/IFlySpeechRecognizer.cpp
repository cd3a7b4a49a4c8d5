/*
 * Runs the shared recognizer's listening runs. startListening builds a Run from the parameters and
 * the process-wide settings, reads the microphone's WAV file, and starts a repeating timer whose
 * onChunk takes one chunk per tick, finds loud chunks, reports begin and volume, and parts speech
 * into stretches. For English each stretch is one engine utterance; endStretch ends it and
 * acceptHypothesis turns its words into a JSON piece, holding the newest back so the run's last
 * piece can carry the flag. endSpeech stops the timer and queues finish behind the engine's work;
 * finish picks the outcome and complete clears run_ and calls onError. Each callback posted to the
 * main thread carries its run's id and does nothing once run_ holds another run or none.
 */
#include "platform/sdk/speech/IFlySpeechRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Timer.h"
#include "platform/sdk/IFlySpeechUtility.h"
#include "platform/sdk/speech/EnglishSpeechEngine.h"
#include "platform/sdk/speech/IFlySpeechConstant.h"
#include "platform/sdk/speech/IFlySpeechError.h"
#include "platform/sdk/speech/IFlySpeechRecognizerDelegate.h"
#include "platform/sdk/speech/WavAudio.h"

namespace kelvo {
namespace {

// A chunk louder than this (root mean square of 16-bit samples, about
// -40 dBFS) is speech.
constexpr double kSpeechLevel = 330;

// Process-wide settings in function-local statics, shared by every recognizer; startListening
// reads them when a run starts, so a change affects only later runs.
std::string& microphonePath() {
  static std::string path;
  return path;
}
std::string& englishGrammar() {
  static std::string grammar;
  return grammar;
}
// Copied into each Run at its start, so changing it mid-run does not change that run's end.
std::optional<int>& failureCode() {
  static std::optional<int> code;
  return code;
}

// Empty gives 0 rather than dividing by zero. A chunk of constant 330 gives exactly 330, which is
// not above kSpeechLevel, so it counts as quiet.
double rootMeanSquare(const std::vector<std::int16_t>& chunk) {
  if (chunk.empty()) return 0;
  double sum = 0;
  for (const auto s : chunk) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / chunk.size());
}

// -60 dBFS and below is 0, full scale 30.
int volumeOf(double rms) {
  // Below 1 also keeps log10 away from 0. Traces: rms 330 is about -40 dB, (−40+60)/2 = 10; rms
  // 32768 is 0 dB, 30; rms 33 is about -60 dB, 0.
  if (rms < 1) return 0;
  const double decibels = 20 * std::log10(rms / 32768.0);
  return std::clamp(static_cast<int>(std::lround((decibels + 60) / 2)), 0, 30);
}

}  // namespace

// One listening run's state; a new id per run lets posted callbacks tell whether they still belong
// to the run in run_.
struct IFlySpeechRecognizer::Run {
  std::uint64_t id = 0;
  std::vector<std::int16_t> samples;
  // Samples of `samples` already played; past the end the microphone plays zeros.
  std::size_t position = 0;
  int rate = 16000;
  // Samples per tick: rate times kChunkSeconds, 1600 at 16000 Hz.
  std::size_t chunkSize = 1600;
  bool english = false;
  std::string grammar;
  int frontSilenceMs = 0, endSilenceMs = 0, timeoutMs = 0;
  std::optional<int> failureCode;

  // Microphone time, 100 ms per tick; compared with the front-silence and time-out limits.
  int elapsedMs = 0;
  bool speechBegan = false;
  // True between a loud chunk and kStretchGapMilliseconds of silence; for English an engine
  // utterance is open while it is set.
  bool inStretch = false;
  int silenceMs = 0;  // since the last loud chunk
  bool speechEnded = false;
  // Fed to the engine ahead of a stretch's first loud chunk.
  std::vector<std::int16_t> previousChunk;
  bool engineFailed = false;
  // The newest piece waits for the next one (or the end) so that the last
  // piece of the run can carry the flag.
  std::optional<std::string> heldPiece;
  // Words made into pieces so far in the run; only the run's first word is given no leading blank.
  std::size_t wordsSoFar = 0;
  std::shared_ptr<Timer> timer;
};

// Made with new because the constructor is private, which make_shared cannot reach.
std::shared_ptr<IFlySpeechRecognizer> IFlySpeechRecognizer::sharedInstance() {
  static const std::shared_ptr<IFlySpeechRecognizer> recognizer(new IFlySpeechRecognizer());
  return recognizer;
}

void IFlySpeechRecognizer::setMicrophoneFile(std::string path) { microphonePath() = std::move(path); }
const std::string& IFlySpeechRecognizer::microphoneFile() { return microphonePath(); }
void IFlySpeechRecognizer::setEnglishGrammar(std::string jsgf) { englishGrammar() = std::move(jsgf); }
void IFlySpeechRecognizer::setFailureCodeForTesting(std::optional<int> code) { failureCode() = code; }
void IFlySpeechRecognizer::resetSettingsForTesting() {
  microphonePath().clear();
  englishGrammar().clear();
  failureCode().reset();
}

IFlySpeechRecognizer::~IFlySpeechRecognizer() {
  if (run_ && run_->timer) run_->timer->invalidate();
}

// Value comes first, key second. Every call, removals included, is logged in parameterCalls_;
// parameters_ keeps one entry per key, in the order keys were first set.
bool IFlySpeechRecognizer::setParameter(const std::string& value, const std::string& key) {
  parameterCalls_.emplace_back(key, value);
  auto it = std::find_if(parameters_.begin(), parameters_.end(), [&](const auto& p) { return p.first == key; });
  if (value.empty()) {
    if (it != parameters_.end()) parameters_.erase(it);
  } else if (it != parameters_.end()) {
    it->second = value;
  } else {
    parameters_.emplace_back(key, value);
  }
  return true;
}

std::string IFlySpeechRecognizer::parameterForKey(const std::string& key) const {
  for (const auto& [k, v] : parameters_) {
    if (k == key) return v;
  }
  return {};
}

int IFlySpeechRecognizer::parameterMilliseconds(const char* key, int fallback) const {
  const std::string text = parameterForKey(key);
  // Only plain digits, at most nine, are parsed, so stoi cannot throw or overflow; "-5", "1.5", "
  // 100" or ten digits give the fallback.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return fallback;
  return std::stoi(text);
}

bool IFlySpeechRecognizer::startListening() {
  // A run still going: nothing changes.
  if (run_) return false;
  auto run = std::make_unique<Run>();
  run->id = ++lastRunId_;
  const std::uint64_t id = run->id;
  std::weak_ptr<IFlySpeechRecognizer> weak = weak_from_this();
  if (!IFlySpeechUtility::created()) {
    // The run is stored so isListening is true and another start fails until the posted error ends
    // it; a cancel before then removes it, and the id check then drops the error.
    run_ = std::move(run);
    dispatchMainAsync([weak, id] {
      auto me = weak.lock();
      if (me && me->run_ && me->run_->id == id) {
        me->complete(IFlySpeechError::kErrorNoUtility, "the speech utility has not been created");
      }
    });
    return false;
  }
  // "96000" becomes 48000 and unset 16000; at 44100 Hz a chunk is 4410 samples.
  run->rate = std::clamp(parameterMilliseconds(IFlySpeechConstant::kSampleRate, 16000), 8000, 48000);
  run->chunkSize = static_cast<std::size_t>(run->rate * kChunkSeconds);
  // Only exactly "en_us" is decoded; other languages run the same chunk loop and end in finish
  // with kErrorUnsupportedLanguage.
  run->english = parameterForKey(IFlySpeechConstant::kLanguage) == IFlySpeechConstant::kLanguageEnglish;
  run->grammar = englishGrammar();
  run->frontSilenceMs = parameterMilliseconds(IFlySpeechConstant::kFrontSilence, 5000);
  run->endSilenceMs = parameterMilliseconds(IFlySpeechConstant::kEndSilence, 1800);
  run->timeoutMs = parameterMilliseconds(IFlySpeechConstant::kSpeechTimeout, 60000);
  run->failureCode = failureCode();
  bool microphoneBroken = false;
  // No file leaves samples empty, so every chunk is silence and the run ends with kErrorNoSpeech
  // after the front silence.
  if (!microphonePath().empty()) {
    auto samples = WavAudio::readMono(microphonePath(), run->rate);
    if (samples) {
      run->samples = std::move(*samples);
    } else {
      microphoneBroken = true;
    }
  }
  run_ = std::move(run);
  // True, yet no timer starts; the run ends on a later turn with kErrorMicrophone.
  if (microphoneBroken) {
    dispatchMainAsync([weak, id] {
      auto me = weak.lock();
      if (me && me->run_ && me->run_->id == id) {
        me->complete(IFlySpeechError::kErrorMicrophone, "the microphone's file cannot be played: " + microphonePath());
      }
    });
    return true;
  }
  // Common modes: the microphone keeps recording while a scroll tracks.
  run_->timer = Timer::scheduledTimer(
      kChunkSeconds, true,
      [weak](Timer&) {
        // The weak pointer keeps the timer from holding the recognizer alive.
        if (auto me = weak.lock()) me->onChunk();
      },
      true);
  return true;
}

void IFlySpeechRecognizer::onChunk() {
  if (!run_ || run_->speechEnded) return;
  Run& run = *run_;
  const std::uint64_t id = run.id;
  std::vector<std::int16_t> chunk(run.chunkSize, 0);
  // Trace at 16 kHz with 2500 samples: tick one copies 1600, tick two 900 plus 700 zeros, later
  // ticks only zeros.
  if (run.position < run.samples.size()) {
    const std::size_t n = std::min(run.chunkSize, run.samples.size() - run.position);
    std::copy_n(run.samples.begin() + static_cast<std::ptrdiff_t>(run.position), n, chunk.begin());
    run.position += n;
  }
  run.elapsedMs += static_cast<int>(kChunkSeconds * 1000);
  const double rms = rootMeanSquare(chunk);
  const bool loud = rms > kSpeechLevel;
  auto engine = run.english ? EnglishSpeechEngine::shared() : nullptr;
  bool began = false;
  if (loud) {
    // Only the run's first loud chunk sets began, so onBeginOfSpeech comes once per run.
    began = !run.speechBegan;
    run.speechBegan = true;
    run.silenceMs = 0;
    if (!run.inStretch) {
      run.inStretch = true;
      if (engine) {
        engine->beginUtterance(run.rate, run.grammar);
        // The chunk before may hold the quiet start of the first sound.
        engine->feed(std::move(run.previousChunk));
      }
    }
    if (engine) engine->feed(chunk);
  } else if (run.speechBegan) {
    // Quiet chunks before any speech are not counted as silence, only those after it.
    run.silenceMs += static_cast<int>(kChunkSeconds * 1000);
    if (run.inStretch) {
      // The stretch's trailing quiet is fed too; five quiet ticks reach kStretchGapMilliseconds
      // and end the stretch.
      if (engine) engine->feed(chunk);
      if (run.silenceMs >= kStretchGapMilliseconds) endStretch();
    }
  }
  run.previousChunk = std::move(chunk);

  auto delegate = delegate_.lock();
  if (began && delegate) {
    delegate->onBeginOfSpeech();
    // A delegate callback may cancel, stop or start a run, so each is followed by an id check, and
    // from here on run_ is used because `run` may refer to a destroyed Run.
    if (!run_ || run_->id != id) return;
  }
  if (delegate) {
    delegate->onVolumeChanged(volumeOf(rms));
    if (!run_ || run_->id != id) return;
  }
  // Front silence is tested first and only before speech: with vad_bos 5000, fifty quiet ticks end
  // the run. With vad_eos 1800, eighteen quiet ticks after the last loud chunk end the speech; the
  // time-out ends it whether or not speech began.
  if (!run_->speechBegan && run_->elapsedMs >= run_->frontSilenceMs) {
    complete(IFlySpeechError::kErrorNoSpeech, "no speech began in time");
  } else if ((run_->speechBegan && run_->silenceMs >= run_->endSilenceMs) || run_->elapsedMs >= run_->timeoutMs) {
    endSpeech();
  }
}

// For English the hypothesis comes back on the engine's queue and is posted to the main thread
// with the run id, so a hypothesis for a cancelled or ended run is dropped.
void IFlySpeechRecognizer::endStretch() {
  Run& run = *run_;
  run.inStretch = false;
  if (!run.english) return;
  std::weak_ptr<IFlySpeechRecognizer> weak = weak_from_this();
  const std::uint64_t id = run.id;
  EnglishSpeechEngine::shared()->endUtterance([weak, id](EnglishSpeechEngine::Hypothesis hypothesis) {
    dispatchMainAsync([weak, id, hypothesis = std::move(hypothesis)] {
      if (auto me = weak.lock()) me->acceptHypothesis(id, hypothesis.ok, hypothesis.words);
    });
  });
}

void IFlySpeechRecognizer::acceptHypothesis(std::uint64_t runId, bool ok, const std::vector<std::string>& words) {
  if (!run_ || run_->id != runId) return;
  Run& run = *run_;
  // A load failure is only noted here; finish reports it as kErrorEngine.
  if (!ok) {
    run.engineFailed = true;
    return;
  }
  std::string piece = "{\"ws\":[";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) piece += ",";
    // Words "hello", "world" as the run's first give {"ws":[{"cw":[{"w":"hello"}]},{"cw":[{"w":"
    // world"}]}]}; a later stretch's "again" becomes " again". A stretch with no words still makes
    // an empty piece.
    const std::string word = (run.wordsSoFar++ ? " " : "") + words[i];
    piece += "{\"cw\":[{\"w\":" + Value(word).dump() + "}]}";
  }
  piece += "]}";
  // The new piece is held and the one held before goes out unflagged.
  auto earlier = std::exchange(run.heldPiece, std::move(piece));
  if (earlier) deliver(*earlier, false);
}

void IFlySpeechRecognizer::stopListening() {
  if (run_ && !run_->speechEnded) endSpeech();
}

void IFlySpeechRecognizer::endSpeech() {
  Run& run = *run_;
  const std::uint64_t id = run.id;
  // Later ticks return at once because of this flag.
  run.speechEnded = true;
  if (run.timer) run.timer->invalidate();
  run.timer.reset();
  std::weak_ptr<IFlySpeechRecognizer> weak = weak_from_this();
  auto finishLater = [weak, id] {
    dispatchMainAsync([weak, id] {
      if (auto me = weak.lock()) me->finish(id);
    });
  };
  if (run.english) {
    auto engine = EnglishSpeechEngine::shared();
    if (run.inStretch) endStretch();
    // finish is queued behind every hypothesis the engine has yet to post, and always arrives on a
    // later main-thread turn, after the onEndOfSpeech below.
    engine->after(finishLater);
  } else {
    finishLater();
  }
  if (auto delegate = delegate_.lock()) delegate->onEndOfSpeech();
}

void IFlySpeechRecognizer::finish(std::uint64_t runId) {
  if (!run_ || run_->id != runId) return;
  Run& run = *run_;
  // Outcomes in order: the failure asked for, an unsupported language, an engine failure, no
  // speech; only then the held piece, or an empty one when none was made, goes out flagged last.
  if (run.failureCode) return complete(*run.failureCode, "failure asked for");
  if (!run.english) return complete(IFlySpeechError::kErrorUnsupportedLanguage, "no model for this language");
  if (run.engineFailed) return complete(IFlySpeechError::kErrorEngine, "the English model cannot be loaded");
  if (!run.speechBegan) return complete(IFlySpeechError::kErrorNoSpeech, "no speech was heard");
  const std::string last = run.heldPiece.value_or("{\"ws\":[]}");
  deliver(last, true);
  // The onResults callback may have cancelled or restarted, so code 0 follows only for the same
  // run.
  if (!run_ || run_->id != runId) return;
  complete(IFlySpeechError::kNoError, "");
}

void IFlySpeechRecognizer::deliver(const std::string& piece, bool isLast) {
  if (auto delegate = delegate_.lock()) {
    Value entry = Value::object();
    // The piece is the key of the list's one dictionary; without a delegate the piece is dropped.
    entry[piece] = "100";
    delegate->onResults(Value::array({entry}), isLast);
  }
}

void IFlySpeechRecognizer::complete(int code, const std::string& description) {
  // run_ is cleared before onError so isListening is false inside it and the delegate can start a
  // new run.
  auto run = std::exchange(run_, nullptr);
  if (run && run->timer) run->timer->invalidate();
  if (auto delegate = delegate_.lock()) delegate->onError(IFlySpeechError(code, description));
}

void IFlySpeechRecognizer::cancel() {
  auto run = std::exchange(run_, nullptr);
  if (!run) return;
  if (run->timer) run->timer->invalidate();
  // An open utterance is abandoned so its words never come back; a hypothesis already posted for
  // this run fails the id check.
  if (run->english && run->inStretch) EnglishSpeechEngine::shared()->abandonUtterance();
}

}  // namespace kelvo
