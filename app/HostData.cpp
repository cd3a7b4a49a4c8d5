#include "HostData.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace kelvo::host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBundleMarker = "Info.plist";
constexpr const char* kManifest = "demo/manifest.json";

std::string joined(const std::vector<fs::path>& folders) {
  std::string text;
  for (const auto& folder : folders) {
    if (!text.empty()) text += ", ";
    text += folder.string();
  }
  return text;
}

}  // namespace

Result<HostData> locateHostData(const std::string& executable, const std::string& bundleOverride) {
  const fs::path home = fs::path(executable).parent_path();
  // The build tree keeps the executable one folder below its data; an
  // installed tree keeps it in bin/ beside share/kelvo.
  std::vector<fs::path> roots = {(home / "..").lexically_normal(), (home / "../share/kelvo").lexically_normal()};

  HostData data;
  std::error_code error;
  if (!bundleOverride.empty()) {
    data.bundle = bundleOverride;
    roots.insert(roots.begin(), fs::path(bundleOverride).parent_path());
  } else {
    for (const auto& root : roots) {
      if (fs::is_regular_file(root / "bundle" / kBundleMarker, error)) {
        data.bundle = (root / "bundle").string();
        break;
      }
    }
    if (data.bundle.empty()) {
      return makeError("KelvoHost", 3, "no application bundle (bundle/Info.plist) in " + joined(roots) +
                                           "; set KELVO_BUNDLE to its folder");
    }
  }
  for (const auto& root : roots) {
    if (fs::is_regular_file(root / kManifest, error)) {
      data.demoManifest = (root / kManifest).string();
      break;
    }
  }
  return data;
}

std::string currentExecutable() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

}  // namespace kelvo::host
