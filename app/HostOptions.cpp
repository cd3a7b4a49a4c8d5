#include "HostOptions.h"

namespace kelvo::host {

const char* hostUsage() {
  return "usage: kelvo [--sandbox DIR] [--site-url URL] [--upload-url URL] [--stats-url URL]\n"
         "             [--screenshot FILE.png] [--screenshots DIR]\n"
         "  --screenshot writes what the screen shows at the end, --screenshots one PNG\n"
         "  per start-up step, at the screen's size times its scale.\n"
         "  Without host URLs (flags or KELVO_SITE_URL, KELVO_UPLOAD_URL, KELVO_STATS_URL),\n"
         "  kelvo serves demo replies from a loopback server.\n";
}

Result<HostOptions> parseHostOptions(const std::vector<std::string>& args) {
  HostOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    std::optional<std::string>* target = nullptr;
    if (arg == "--sandbox") target = &options.sandbox;
    else if (arg == "--site-url") target = &options.siteURL;
    else if (arg == "--upload-url") target = &options.uploadURL;
    else if (arg == "--stats-url") target = &options.statsURL;
    else if (arg == "--screenshot") target = &options.screenshot;
    else if (arg == "--screenshots") target = &options.screenshots;
    if (!target) return makeError("KelvoHost", 1, "unknown option " + arg);
    if (i + 1 >= args.size() || args[i + 1].empty()) return makeError("KelvoHost", 2, arg + " needs a value");
    *target = args[++i];
  }
  return options;
}

}  // namespace kelvo::host
