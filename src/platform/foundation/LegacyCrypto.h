// The crypto library's context for the old algorithms it keeps outside its
// default set (MD4 and DES live in its legacy provider): one context for the
// process, with the default and the legacy provider loaded, made on first
// use and kept. Any thread.
#pragma once

struct ossl_lib_ctx_st;

namespace kelvo::LegacyCrypto {

// Null when the legacy provider cannot be loaded (it is a separate module
// of the library); callers then report the algorithm as unavailable.
ossl_lib_ctx_st* context();

}  // namespace kelvo::LegacyCrypto
