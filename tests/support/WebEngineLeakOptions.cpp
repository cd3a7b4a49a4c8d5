// Leak checking in programs that show web views. The engine's own libraries'
// leaks are suppressed, by library name only (webengine-lsan.supp). Calls to
// __tls_get_addr are not intercepted: the engine's dlopen'ed libraries leave
// dynamic TLS entries that the leak checker cannot walk (it crashes at exit).
// ASAN_OPTIONS and LSAN_OPTIONS in the environment still win key by key.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_options() { return "suppressions=" KELVO_WEBENGINE_LSAN_SUPPRESSIONS; }
