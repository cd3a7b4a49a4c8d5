#include "platform/sdk/speech/EnglishSpeechEngine.h"

#include <cstdlib>
#include <sstream>

#include <jsgf.h>
#include <pocketsphinx.h>

#include "platform/foundation/Dispatch.h"

namespace kelvo {

struct EnglishSpeechEngine::Impl {
  SerialQueue queue{"speech.english"};
  // Touched on `queue` only.
  ps_decoder_t* decoder = nullptr;
  cmd_ln_t* config = nullptr;
  int rate = 0;
  std::string grammar;
  bool failed = false;
  bool inUtterance = false;

  ~Impl() { release(); }

  void release() {
    if (decoder) ps_free(decoder);
    if (config) cmd_ln_free_r(config);
    decoder = nullptr;
    config = nullptr;
  }

  // Loads the decoder for these settings unless it is the one loaded.
  void prepare(int sampleRate, const std::string& wantedGrammar) {
    if (decoder && rate == sampleRate && grammar == wantedGrammar) return;
    release();
    rate = sampleRate;
    grammar = wantedGrammar;
    const std::string dir = modelDirectory();
    const std::string hmm = dir + "/en-us", dict = dir + "/cmudict-en-us.dict", lm = dir + "/en-us.lm.bin";
    const std::string samprate = std::to_string(sampleRate);
    // A grammar replaces the language model, which then need not be loaded
    // (it is most of the start-up time).
    if (grammar.empty()) {
      config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-lm", lm.c_str(),
                           "-samprate", samprate.c_str(), "-logfn", "/dev/null", nullptr);
    } else {
      config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-samprate",
                           samprate.c_str(), "-logfn", "/dev/null", nullptr);
    }
    if (config) decoder = ps_init(config);
    if (decoder && !grammar.empty() && !useGrammar()) release();
    failed = decoder == nullptr;
  }

  void begin(int sampleRate, const std::string& wantedGrammar) {
    if (inUtterance && decoder) ps_end_utt(decoder);
    inUtterance = false;
    prepare(sampleRate, wantedGrammar);
    if (decoder && ps_start_utt(decoder) == 0) inUtterance = true;
  }

  void feed(const std::vector<std::int16_t>& samples) {
    if (inUtterance && !samples.empty()) ps_process_raw(decoder, samples.data(), samples.size(), FALSE, FALSE);
  }

  // The grammar is parsed here rather than by ps_set_jsgf_string, which in
  // this library version never frees the parsed grammar.
  bool useGrammar() {
    jsgf_t* jsgf = jsgf_parse_string(grammar.c_str(), nullptr);
    if (!jsgf) return false;
    bool ok = false;
    if (jsgf_rule_t* rule = jsgf_get_public_rule(jsgf)) {
      fsg_model_t* fsg = jsgf_build_fsg(jsgf, rule, ps_get_logmath(decoder), static_cast<float>(cmd_ln_float32_r(config, "-lw")));
      // The search holds its own reference to the model.
      ok = fsg && ps_set_fsg(decoder, "grammar", fsg) == 0 && ps_set_search(decoder, "grammar") == 0;
      if (fsg) fsg_model_free(fsg);
    }
    jsgf_grammar_free(jsgf);
    return ok;
  }

  Hypothesis end() {
    Hypothesis result;
    if (!inUtterance) {
      result.ok = !failed;
      return result;
    }
    inUtterance = false;
    ps_end_utt(decoder);
    std::int32_t score = 0;
    const char* text = ps_get_hyp(decoder, &score);
    std::istringstream words(text ? text : "");
    for (std::string word; words >> word;) {
      // The dictionary's alternative pronunciations read "word(2)".
      if (auto paren = word.find('('); paren != std::string::npos && paren > 0) word.erase(paren);
      if (word.front() == '<' || word.front() == '[') continue;
      result.words.push_back(word);
    }
    return result;
  }
};

std::shared_ptr<EnglishSpeechEngine> EnglishSpeechEngine::shared() {
  static const std::shared_ptr<EnglishSpeechEngine> engine(new EnglishSpeechEngine());
  return engine;
}

std::string EnglishSpeechEngine::modelDirectory() {
  const char* dir = std::getenv("KELVO_SPEECH_MODEL_DIR");
  return dir && *dir ? dir : "/usr/share/pocketsphinx/model/en-us";
}

EnglishSpeechEngine::EnglishSpeechEngine() : impl_(std::make_shared<Impl>()) {}

EnglishSpeechEngine::~EnglishSpeechEngine() = default;

void EnglishSpeechEngine::beginUtterance(int sampleRate, std::string grammar) {
  impl_->queue.async([impl = impl_, sampleRate, grammar = std::move(grammar)] { impl->begin(sampleRate, grammar); });
}

void EnglishSpeechEngine::feed(std::vector<std::int16_t> samples) {
  impl_->queue.async([impl = impl_, samples = std::move(samples)] { impl->feed(samples); });
}

void EnglishSpeechEngine::endUtterance(HypothesisHandler handler) {
  impl_->queue.async([impl = impl_, handler = std::move(handler)] { handler(impl->end()); });
}

void EnglishSpeechEngine::abandonUtterance() {
  impl_->queue.async([impl = impl_] { (void)impl->end(); });
}

void EnglishSpeechEngine::after(std::function<void()> block) { impl_->queue.async(std::move(block)); }

EnglishSpeechEngine::Hypothesis EnglishSpeechEngine::decodeNow(const std::vector<std::int16_t>& samples,
                                                               int sampleRate, const std::string& grammar) {
  Hypothesis result;
  impl_->queue.sync([&] {
    impl_->begin(sampleRate, grammar);
    impl_->feed(samples);
    result = impl_->end();
  });
  return result;
}

}  // namespace kelvo
