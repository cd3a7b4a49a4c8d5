#include "platform/foundation/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

namespace kelvo::Sandbox {
namespace {

// None of these is ever destroyed: objects that outlive main (a screen a
// static holds) may still ask for a path as they go.
std::mutex& lock() {
  static auto* m = new std::mutex;
  return *m;
}
std::string& rootStorage() {
  static auto* r = new std::string;
  return *r;
}
std::string& bundleStorage() {
  static auto* r = new std::string;
  return *r;
}

// The folders made (or found) since the root was last set. Paths are asked
// for all the time (every store, every cached reply): each folder is looked
// up once, not at every call.
std::mutex& madeLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::set<std::string>& madeFolders() {
  static auto* made = new std::set<std::string>;
  return *made;
}

std::string ensured(const std::string& path) {
  {
    std::lock_guard g(madeLock());
    if (madeFolders().count(path)) return path;
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (std::filesystem::is_directory(path, ec)) {
    std::lock_guard g(madeLock());
    madeFolders().insert(path);
  }
  return path;
}

}  // namespace

void setRoot(const std::string& r) {
  {
    std::lock_guard g(lock());
    rootStorage() = r.empty() ? r : std::filesystem::absolute(r).lexically_normal().string();
  }
  // A root set again may have been removed meanwhile: its folders are made
  // anew at their next use.
  std::lock_guard g(madeLock());
  madeFolders().clear();
}

std::string root() {
  std::lock_guard g(lock());
  std::string& r = rootStorage();
  if (r.empty()) {
    if (const char* env = std::getenv("KELVO_SANDBOX"); env && *env) {
      r = std::filesystem::absolute(env).lexically_normal().string();
    } else {
      const char* home = std::getenv("HOME");
      r = std::string(home && *home ? home : "/tmp") + "/.kelvo";
    }
  }
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return ensured(r);
}

std::string documentsPath() { return ensured(root() + "/Documents"); }
std::string libraryPath() { return ensured(root() + "/Library"); }
std::string cachesPath() { return ensured(root() + "/Library/Caches"); }
std::string preferencesPath() { return ensured(root() + "/Library/Preferences"); }
std::string tmpPath() { return ensured(root() + "/tmp"); }

void setBundleRoot(const std::string& r) {
  std::lock_guard g(lock());
  bundleStorage() = r;
}

std::string bundleRoot() {
  std::lock_guard g(lock());
  std::string& r = bundleStorage();
  if (r.empty()) {
    if (const char* env = std::getenv("KELVO_BUNDLE"); env && *env) {
      r = env;
    } else {
      r = KELVO_DEFAULT_BUNDLE_DIR;
    }
  }
  return r;
}

}  // namespace kelvo::Sandbox
