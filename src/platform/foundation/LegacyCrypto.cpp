#include "platform/foundation/LegacyCrypto.h"

#include <openssl/crypto.h>
#include <openssl/provider.h>

namespace kelvo::LegacyCrypto {
namespace {

// The context and its providers stay loaded for the process: algorithms
// fetched from them may be in use on any thread until exit.
struct Loaded {
  OSSL_LIB_CTX* context = nullptr;

  Loaded() {
    OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
    if (!made) return;
    if (!OSSL_PROVIDER_load(made, "default") || !OSSL_PROVIDER_load(made, "legacy")) {
      OSSL_LIB_CTX_free(made);
      return;
    }
    context = made;
  }
};

}  // namespace

ossl_lib_ctx_st* context() {
  static const Loaded loaded;
  return loaded.context;
}

}  // namespace kelvo::LegacyCrypto
