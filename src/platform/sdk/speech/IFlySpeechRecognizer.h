// The speech recognizer of the speech client library, standing in for the
// closed library: one shared recognizer, configured by text parameters
// (IFlySpeechConstant), that listens to a microphone and reports to its
// delegate (IFlySpeechRecognizerDelegate) on the main thread.
//
// The microphone is a WAV file (setMicrophoneFile; the host's --speech): its
// samples, converted to the "sample_rate" parameter, arrive in 100 ms chunks
// on a run-loop timer, so the run loop's clock (a manual one in tests) is
// the microphone's time; after the file the microphone hears silence. Each
// chunk's level is reported as the volume. Speech begins with the first loud
// chunk; the run listens until the end silence follows the speech, the
// speech time-out passes or stopListening comes; with no speech by the
// front-silence time it ends with kErrorNoSpeech.
//
// English ("en_us") is decoded by EnglishSpeechEngine on its worker queue,
// one piece per stretch of speech (stretches are parted by half a second of
// silence), each word after the first of a run carrying its separating
// blank; the last piece is flagged and followed by onError code 0. Other
// languages listen alike and end with kErrorUnsupportedLanguage.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

class IFlySpeechRecognizerDelegate;
class Timer;

class IFlySpeechRecognizer : public std::enable_shared_from_this<IFlySpeechRecognizer> {
 public:
  static constexpr double kChunkSeconds = 0.1;
  // Silence inside speech that parts two stretches (two pieces).
  static constexpr int kStretchGapMilliseconds = 500;

  // The one recognizer; made on first use.
  static std::shared_ptr<IFlySpeechRecognizer> sharedInstance();

  // ---- Platform settings (not part of the library's interface) ----
  // The WAV file the microphone plays; empty: a silent microphone.
  static void setMicrophoneFile(std::string path);
  static const std::string& microphoneFile();
  // A JSGF grammar that English is decoded with instead of the full
  // language model; empty: the full model.
  static void setEnglishGrammar(std::string jsgf);
  // Every run then ends, after its end of speech, with this code instead of
  // its results; nullopt: runs end as they do.
  static void setFailureCodeForTesting(std::optional<int> code);
  // The three settings above as a new process has them: a silent
  // microphone, the full model, runs that end as they do.
  static void resetSettingsForTesting();

  ~IFlySpeechRecognizer();

  void setDelegate(std::weak_ptr<IFlySpeechRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<IFlySpeechRecognizerDelegate> delegate() const { return delegate_.lock(); }

  // Sets (an empty value removes) the parameter; takes effect at the next
  // startListening. Always true.
  bool setParameter(const std::string& value, const std::string& key);
  // The value, empty when unset.
  std::string parameterForKey(const std::string& key) const;
  // Every setParameter call so far, oldest first, as (key, value).
  const std::vector<std::pair<std::string, std::string>>& parameterCallsForTesting() const { return parameterCalls_; }

  // Starts a run. False (and nothing happens) while a run is going on;
  // false, with onError kErrorNoUtility on a later turn, before the speech
  // utility exists; otherwise true.
  bool startListening();
  // Ends the speech at once: onEndOfSpeech, then the results as at any end.
  void stopListening();
  // Drops the run: no callback of any kind follows.
  void cancel();
  bool isListening() const { return run_ != nullptr; }

 private:
  IFlySpeechRecognizer() = default;
  struct Run;

  void onChunk();
  void endSpeech();
  void endStretch();
  void acceptHypothesis(std::uint64_t runId, bool ok, const std::vector<std::string>& words);
  void finish(std::uint64_t runId);
  void complete(int code, const std::string& description);
  void deliver(const std::string& piece, bool isLast);
  int parameterMilliseconds(const char* key, int fallback) const;

  std::weak_ptr<IFlySpeechRecognizerDelegate> delegate_;
  std::vector<std::pair<std::string, std::string>> parameters_;
  std::vector<std::pair<std::string, std::string>> parameterCalls_;
  std::unique_ptr<Run> run_;
  std::uint64_t lastRunId_ = 0;
};

}  // namespace kelvo
