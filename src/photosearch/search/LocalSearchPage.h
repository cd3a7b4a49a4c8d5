// The script interface of the bundled search page ("search.html"), shared
// by the search result screen and the similar-question page: the parameter
// object a search starts with, the script that hands it to the page, and
// the "kx://" links the page raises. Stateless; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class LocalSearchPage {
 public:
  static constexpr const char* kBundleName = "search";
  static constexpr const char* kBundleType = "html";
  static constexpr const char* kLinkScheme = "kx://";
  static constexpr const char* kLoadMoreScript = "loadMore('0')";
  static constexpr const char* kSimilarLoadMoreScript = "sbqloadMore()";
  static constexpr const char* kEmptyPageScript = "document.body.innerHTML=' ';";

  struct Parameters {
    std::string searchKey;
    int isSaveFlow = 0;
    std::string searchAgent;
    std::int64_t searchGradeId = 0;
    std::int64_t searchSubjectId = 0;
    int searchFrom = 0;
  };

  // The parameter object as JSON text: keys "searchKey", "isSaveFlow",
  // "searchAgent", "searchGradeId", "searchSubjectId", "searchFrom" in that
  // order, every value a JSON string; line feeds are removed from the search
  // text and every other character is kept as typed.
  static std::string parametersJson(const Parameters& parameters);
  // "searchQuestionsWithParams(<the JSON text as one script string
  // literal>)": no text can end the literal or add to the script.
  static std::string searchScript(const Parameters& parameters);
  // 1 when pictures should be spared: image mode 2, mode 1 off Wi-Fi, or any
  // mode but 3; 0 for mode 3 and for mode 1 on Wi-Fi.
  static int isSaveFlow(int imageMode, bool wifiAvailable);
  // The items of a "kx://" link split at "&", the command first; nullopt for
  // any other address.
  static std::optional<std::vector<std::string>> linkItems(const std::string& url);
  // A percent-escaped item with "+" read as a blank; nullopt when the
  // escapes are broken.
  static std::optional<std::string> decodeItem(const std::string& item);
  // An "error" link's message: percent escapes only, so a "+" the page wrote
  // stays a plus ("1+1%3D2" is "1+1=2"); nullopt when the escapes are broken.
  static std::optional<std::string> decodeMessage(const std::string& item);
};

}  // namespace kelvo
