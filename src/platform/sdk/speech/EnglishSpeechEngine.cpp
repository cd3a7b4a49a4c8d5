/*
 * Wraps a speech decoder, loaded at first use, behind a serial queue. beginUtterance, feed and
 * endUtterance each post work to the queue, so that work runs in the order of the calls; decodeNow
 * runs the same three steps synchronously. The decoder is built from the model directory for a
 * sample rate and an optional grammar, and is reused while both stay the same. Each queued task
 * holds the shared implementation, keeping it alive until the task has run. One engine is shared
 * by the whole process.
 */
#include "platform/sdk/speech/EnglishSpeechEngine.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include <jsgf.h>
#include <pocketsphinx.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LateLibrary.h"

namespace kelvo {
namespace {

// The decoder's functions, found when the first utterance begins: its
// libraries bring the linear-algebra and Fortran run-times with them, which a
// run that never listens (a launch) then never maps or relocates.
struct Sphinx {
  decltype(&::ps_args) ps_args = nullptr;
  decltype(&::ps_init) ps_init = nullptr;
  decltype(&::ps_free) ps_free = nullptr;
  decltype(&::ps_start_utt) ps_start_utt = nullptr;
  decltype(&::ps_end_utt) ps_end_utt = nullptr;
  decltype(&::ps_process_raw) ps_process_raw = nullptr;
  decltype(&::ps_get_hyp) ps_get_hyp = nullptr;
  decltype(&::ps_get_logmath) ps_get_logmath = nullptr;
  decltype(&::ps_set_fsg) ps_set_fsg = nullptr;
  decltype(&::ps_set_search) ps_set_search = nullptr;
  decltype(&::cmd_ln_init) cmd_ln_init = nullptr;
  decltype(&::cmd_ln_free_r) cmd_ln_free_r = nullptr;
  decltype(&::cmd_ln_float_r) cmd_ln_float_r = nullptr;
  decltype(&::jsgf_parse_string) jsgf_parse_string = nullptr;
  decltype(&::jsgf_get_public_rule) jsgf_get_public_rule = nullptr;
  decltype(&::jsgf_build_fsg) jsgf_build_fsg = nullptr;
  decltype(&::jsgf_grammar_free) jsgf_grammar_free = nullptr;
  decltype(&::fsg_model_free) fsg_model_free = nullptr;
};

// Null when a library or a function is missing (the engine then reports that
// its model could not be loaded); loaded once, kept for the process's life.
const Sphinx* loadSphinx() {
  // The lambda runs once, under static-initialization rules. A null result is stored as well, so a
  // failed load is never attempted again.
  static const Sphinx* const loaded = []() -> const Sphinx* {
    void* decoder = openLateLibrary(KELVO_POCKETSPHINX_SONAME);
    void* base = openLateLibrary(KELVO_SPHINXBASE_SONAME);
    // Owned here until every symbol is bound; if any symbol is missing, it is freed and null is
    // returned.
    auto f = std::make_unique<Sphinx>();
    LateSymbols symbols;
    symbols.bind(decoder, "ps_args", f->ps_args);
    symbols.bind(decoder, "ps_init", f->ps_init);
    symbols.bind(decoder, "ps_free", f->ps_free);
    symbols.bind(decoder, "ps_start_utt", f->ps_start_utt);
    symbols.bind(decoder, "ps_end_utt", f->ps_end_utt);
    symbols.bind(decoder, "ps_process_raw", f->ps_process_raw);
    symbols.bind(decoder, "ps_get_hyp", f->ps_get_hyp);
    symbols.bind(decoder, "ps_get_logmath", f->ps_get_logmath);
    symbols.bind(decoder, "ps_set_fsg", f->ps_set_fsg);
    symbols.bind(decoder, "ps_set_search", f->ps_set_search);
    symbols.bind(base, "cmd_ln_init", f->cmd_ln_init);
    symbols.bind(base, "cmd_ln_free_r", f->cmd_ln_free_r);
    symbols.bind(base, "cmd_ln_float_r", f->cmd_ln_float_r);
    symbols.bind(base, "jsgf_parse_string", f->jsgf_parse_string);
    symbols.bind(base, "jsgf_get_public_rule", f->jsgf_get_public_rule);
    symbols.bind(base, "jsgf_build_fsg", f->jsgf_build_fsg);
    symbols.bind(base, "jsgf_grammar_free", f->jsgf_grammar_free);
    symbols.bind(base, "fsg_model_free", f->fsg_model_free);
    return symbols.allFound() ? f.release() : nullptr;
  }();
  return loaded;
}

}  // namespace

struct EnglishSpeechEngine::Impl {
  // All decoder calls go through this queue, one at a time.
  SerialQueue queue{"speech.english"};
  // Touched on `queue` only.
  const Sphinx* sphinx = nullptr;
  ps_decoder_t* decoder = nullptr;
  cmd_ln_t* config = nullptr;
  int rate = 0;
  std::string grammar;
  // True when the last prepare ended without a decoder; end then reports a result that is not ok.
  bool failed = false;
  // True once ps_start_utt has succeeded and the utterance has not yet been ended.
  bool inUtterance = false;

  ~Impl() { release(); }

  void release() {
    // Frees the decoder first, then its configuration. Both pointers are then nulled, so release
    // can be called again; prepare and the destructor both call it.
    if (decoder) sphinx->ps_free(decoder);
    if (config) sphinx->cmd_ln_free_r(config);
    decoder = nullptr;
    config = nullptr;
  }

  // Loads the decoder for these settings unless it is the one loaded.
  void prepare(int sampleRate, const std::string& wantedGrammar) {
    // With the same rate and grammar and a decoder loaded, the decoder is reused. A failed load
    // leaves decoder null, so the next begin tries the load again.
    if (decoder && rate == sampleRate && grammar == wantedGrammar) return;
    release();
    rate = sampleRate;
    grammar = wantedGrammar;
    if (!sphinx) sphinx = loadSphinx();
    if (!sphinx) {
      failed = true;
      return;
    }
    const std::string dir = modelDirectory();
    // With the default directory, for example, the acoustic model path is
    // /usr/share/pocketsphinx/model/en-us/en-us.
    const std::string hmm = dir + "/en-us", dict = dir + "/cmudict-en-us.dict", lm = dir + "/en-us.lm.bin";
    const std::string samprate = std::to_string(sampleRate);
    // A grammar replaces the language model, which then need not be loaded
    // (it is most of the start-up time).
    if (grammar.empty()) {
      // -logfn /dev/null sends the decoder's log nowhere.
      config = sphinx->cmd_ln_init(nullptr, sphinx->ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-lm", lm.c_str(),
                           "-samprate", samprate.c_str(), "-logfn", "/dev/null", nullptr);
    } else {
      config = sphinx->cmd_ln_init(nullptr, sphinx->ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-samprate",
                           samprate.c_str(), "-logfn", "/dev/null", nullptr);
    }
    if (config) decoder = sphinx->ps_init(config);
    // If the grammar cannot be parsed or installed, the decoder is discarded. The engine then
    // fails instead of decoding without the grammar.
    if (decoder && !grammar.empty() && !useGrammar()) release();
    failed = decoder == nullptr;
  }

  void begin(int sampleRate, const std::string& wantedGrammar) {
    // A begin while an utterance is still open ends that utterance first and drops its hypothesis.
    if (inUtterance && decoder) sphinx->ps_end_utt(decoder);
    inUtterance = false;
    prepare(sampleRate, wantedGrammar);
    if (decoder && sphinx->ps_start_utt(decoder) == 0) inUtterance = true;
  }

  void feed(const std::vector<std::int16_t>& samples) {
    // Samples reach the decoder only inside a started utterance. The two FALSE flags have it
    // search as the samples arrive, not treat them as one complete utterance.
    if (inUtterance && !samples.empty()) sphinx->ps_process_raw(decoder, samples.data(), samples.size(), FALSE, FALSE);
  }

  // The grammar is parsed here rather than by ps_set_jsgf_string, which in
  // this library version never frees the parsed grammar.
  bool useGrammar() {
    jsgf_t* jsgf = sphinx->jsgf_parse_string(grammar.c_str(), nullptr);
    if (!jsgf) return false;
    bool ok = false;
    if (jsgf_rule_t* rule = sphinx->jsgf_get_public_rule(jsgf)) {
      fsg_model_t* fsg = sphinx->jsgf_build_fsg(jsgf, rule, sphinx->ps_get_logmath(decoder),
                                                 static_cast<float>(sphinx->cmd_ln_float_r(config, "-lw")));
      // The search holds its own reference to the model.
      ok = fsg && sphinx->ps_set_fsg(decoder, "grammar", fsg) == 0 && sphinx->ps_set_search(decoder, "grammar") == 0;
      if (fsg) sphinx->fsg_model_free(fsg);
    }
    // The parsed grammar is freed whether or not a model was built from it.
    sphinx->jsgf_grammar_free(jsgf);
    return ok;
  }

  Hypothesis end() {
    Hypothesis result;
    if (!inUtterance) {
      // With no open utterance, there are no words, and ok is true only if the last load did not
      // fail. For example, end after a failed begin reports not ok.
      result.ok = !failed;
      return result;
    }
    inUtterance = false;
    sphinx->ps_end_utt(decoder);
    std::int32_t score = 0;
    // The hypothesis text belongs to the decoder; the stream takes its own copy straight away.
    const char* text = sphinx->ps_get_hyp(decoder, &score);
    std::istringstream words(text ? text : "");
    for (std::string word; words >> word;) {
      // The dictionary's alternative pronunciations read "word(2)".
      if (auto paren = word.find('('); paren != std::string::npos && paren > 0) word.erase(paren);
      // Markers and fillers such as <s>, </s> and [NOISE] are dropped. For example, "<s> go(2)
      // home </s>" gives go and home.
      if (word.front() == '<' || word.front() == '[') continue;
      result.words.push_back(word);
    }
    return result;
  }
};

std::shared_ptr<EnglishSpeechEngine> EnglishSpeechEngine::shared() {
  // The single engine of the process, made at the first call.
  static const std::shared_ptr<EnglishSpeechEngine> engine(new EnglishSpeechEngine());
  return engine;
}

std::string EnglishSpeechEngine::modelDirectory() {
  const char* dir = std::getenv("KELVO_SPEECH_MODEL_DIR");
  // An unset or empty variable falls back to the system model directory.
  return dir && *dir ? dir : "/usr/share/pocketsphinx/model/en-us";
}

EnglishSpeechEngine::EnglishSpeechEngine() : impl_(std::make_shared<Impl>()) {}

EnglishSpeechEngine::~EnglishSpeechEngine() = default;

void EnglishSpeechEngine::beginUtterance(int sampleRate, std::string grammar) {
  // Each task copies the shared implementation pointer, which keeps it alive until the task runs.
  impl_->queue.async([impl = impl_, sampleRate, grammar = std::move(grammar)] { impl->begin(sampleRate, grammar); });
}

void EnglishSpeechEngine::feed(std::vector<std::int16_t> samples) {
  impl_->queue.async([impl = impl_, samples = std::move(samples)] { impl->feed(samples); });
}

void EnglishSpeechEngine::endUtterance(HypothesisHandler handler) {
  // The handler runs on the queue, not on the caller's thread.
  impl_->queue.async([impl = impl_, handler = std::move(handler)] { handler(impl->end()); });
}

void EnglishSpeechEngine::abandonUtterance() {
  // Ends the utterance the same way as endUtterance and discards the words.
  impl_->queue.async([impl = impl_] { (void)impl->end(); });
}

// Runs after every task queued before it.
void EnglishSpeechEngine::after(std::function<void()> block) { impl_->queue.async(std::move(block)); }

EnglishSpeechEngine::Hypothesis EnglishSpeechEngine::decodeNow(const std::vector<std::int16_t>& samples,
                                                               int sampleRate, const std::string& grammar) {
  Hypothesis result;
  // Runs on the queue and waits for it, so it comes after any pending queued work. The captured
  // references stay valid because sync returns only after the block has run.
  impl_->queue.sync([&] {
    impl_->begin(sampleRate, grammar);
    impl_->feed(samples);
    result = impl_->end();
  });
  return result;
}

}  // namespace kelvo
