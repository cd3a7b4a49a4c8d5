// The English decoder behind the speech recognizer stand-in: pocketsphinx
// with the US English acoustic model and dictionary, and either the full
// language model or a JSGF grammar. One per process, made on first use; the
// decoder lives on its own serial queue and every call below only queues
// work there. A run's utterances are decoded in the order they are queued.
// Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class EnglishSpeechEngine {
 public:
  // The words heard in one utterance (fillers and silences left out), or
  // `ok` false when the model could not be loaded. Called on the engine's
  // queue.
  struct Hypothesis {
    bool ok = true;
    std::vector<std::string> words;
  };
  using HypothesisHandler = std::function<void(Hypothesis)>;

  static std::shared_ptr<EnglishSpeechEngine> shared();
  // Where the model files are: the Debian package's folder unless
  // KELVO_SPEECH_MODEL_DIR names another (with "en-us/", "en-us.lm.bin" and
  // "cmudict-en-us.dict" in it).
  static std::string modelDirectory();

  ~EnglishSpeechEngine();

  // Starts an utterance with the decoder for `sampleRate` and `grammar`
  // (JSGF text; empty: the full language model), loading it when these
  // differ from the last one's.
  void beginUtterance(int sampleRate, std::string grammar);
  void feed(std::vector<std::int16_t> samples);
  // Ends the utterance and hands its words to `handler` on the queue.
  void endUtterance(HypothesisHandler handler);
  // Ends the utterance, dropping what it heard.
  void abandonUtterance();
  // Runs `block` on the queue after everything queued before it.
  void after(std::function<void()> block);

  // Decodes `samples` as one utterance now, on the calling thread, with the
  // engine's own queue waited for. For measuring.
  Hypothesis decodeNow(const std::vector<std::int16_t>& samples, int sampleRate, const std::string& grammar);

 private:
  EnglishSpeechEngine();
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace kelvo
