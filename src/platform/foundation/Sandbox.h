// The application's sandbox and bundle roots. The sandbox holds "Documents",
// "Library/Caches", "Library/Preferences" and "tmp"; its root comes from
// `setRoot` (the host's --sandbox flag), else KELVO_SANDBOX, else ~/.kelvo.
// The bundle is the built resources folder: `setBundleRoot`, else
// KELVO_BUNDLE, else the folder the build configured.
// Paths are absolute; the folders are created on first use (once for each
// root set: one removed later is not made again). Thread-safe.
#pragma once

#include <string>

namespace kelvo::Sandbox {

void setRoot(const std::string& root);
std::string root();
std::string documentsPath();
std::string libraryPath();
std::string cachesPath();
std::string preferencesPath();
std::string tmpPath();

void setBundleRoot(const std::string& root);
std::string bundleRoot();

}  // namespace kelvo::Sandbox
