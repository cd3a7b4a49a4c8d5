// The demo site's pictures and voices: every picture file of the demo
// folder under "/demo/", in the sizes the client asks for ("NAME_1.png" to "NAME_3.png"
// are NAME.png), the drawn art under "/demo/art/", and the item pictures
// of every good and owned item the store names, where the client looks for
// them ("/mobile/i/<folder>/<name>.png"), and every voice (MP3) of the
// demo folder under "/demo/".
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

namespace fs = std::filesystem;
bool isPicture(const fs::path& path) {
  const auto extension = path.extension().string();
  return extension == ".png" || extension == ".jpg";
}

// The file's bytes, read when asked for: a picture redrawn while the host
// runs is served as it now stands.
void routeFile(FixtureServer& server, const std::string& path, const fs::path& file) {
  const std::string type = servedContentType(file.filename().string());
  server.route("GET", path, [file, type](const RecordedRequest&) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Reply::text("no such picture", "text/plain; charset=utf-8", 404);
    return Reply::text(std::string(std::istreambuf_iterator<char>(in), {}), type);
  });
}

// `address` ("/demo/ocr/triangle.png") and its sized variants, also those
// of a sized address the demo names ("head_3.png" asked for as
// "head_3_3.png").
void routePicture(FixtureServer& server, const std::string& address, const fs::path& file) {
  const auto dot = address.rfind('.');
  const std::string stem = address.substr(0, dot);
  const std::string extension = address.substr(dot);
  for (std::string_view first : {"", "_1", "_2", "_3"}) {
    for (std::string_view second : {"", "_1", "_2", "_3"}) {
      if (first.empty() && !second.empty()) continue;
      routeFile(server, stem + std::string(first) + std::string(second) + extension, file);
    }
  }
}

}  // namespace

std::string servedContentType(std::string_view name) {
  const auto dot = name.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  if (extension == ".jpg") return "image/jpeg";
  if (extension == ".png") return "image/png";
  // The client takes a voice only in the type MP3 is registered as.
  if (extension == ".mp3") return "audio/mpeg";
  return {};
}

void addPictureRoutes(FixtureServer& server, const DemoStore& store, const std::string& demoDir,
                      const std::string& drawnArtDir) {
  std::error_code error;
  const fs::path root(demoDir);
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const auto relative = it->path().lexically_relative(root).generic_string();
    if (it->path().extension() == ".mp3") {
      routeFile(server, "/demo/" + relative, it->path());
      continue;
    }
    if (!isPicture(it->path())) continue;
    // Drawn pictures come from the drawn folder below.
    if (relative.starts_with("art/")) continue;
    routePicture(server, "/demo/" + relative, it->path());
  }
  // The demo folder's own drawn pictures (an installed copy) win over the
  // build tree's.
  std::map<std::string, fs::path> drawn;
  for (const fs::path& art : {root / "art", fs::path(drawnArtDir)}) {
    error.clear();
    for (fs::directory_iterator it(art, error), end; !error && it != end; it.increment(error)) {
      if (it->path().extension() == ".png") drawn.try_emplace(it->path().stem().string(), it->path());
    }
  }
  for (const auto& [name, file] : drawn) routePicture(server, "/demo/art/" + name + ".png", file);
  // Item pictures by the item's type and id: the icon, the detail picture
  // of the bag and of the purchase panels.
  std::set<std::pair<long long, long long>> items;
  for (const auto& good : store.list("good")) items.emplace(numberField(good, "itemTypeId"), numberField(good, "itemId"));
  for (const auto& item : store.list("bagItem")) items.emplace(numberField(item, "itemTypeId"), numberField(item, "itemId"));
  for (const auto& [type, id] : items) {
    const std::string suffix = std::to_string(type) + "_" + std::to_string(id);
    const auto found = drawn.find("item_" + suffix);
    if (found == drawn.end()) continue;
    const fs::path& file = found->second;
    routeFile(server, "/mobile/i/MyItem/Icon/icon_" + suffix + ".png", file);
    routeFile(server, "/mobile/i/MyItem/Detail/detail_" + suffix + ".png", file);
    routeFile(server, "/mobile/i/item/detail/detail_" + suffix + ".png", file);
  }
  for (const auto& good : store.list("sholloGood")) {
    const std::string id = DemoStore::keyOf(good["id"]);
    if (const auto found = drawn.find("shollo_" + id); found != drawn.end()) {
      routeFile(server, "/mobile/i/item/Detail/shollo_detail_" + id + ".png", found->second);
    }
  }
}

}  // namespace kelvo::demo
