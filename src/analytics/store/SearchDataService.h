// The search store "sc": one {"kw", "pos"} record per keyword, every
// position logged for it in logging order. Written on the store queue. One
// process-wide instance (getInstance); main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/store/UMSDataService.h"

namespace kelvo {

class SearchDataService : public UMSDataService {
 public:
  static std::shared_ptr<SearchDataService> getInstance();

  void initSearchArray() { loadAndResave(); }
  // addSearchData:position:: appends the position to the first record of
  // that exact keyword, or adds {"kw": keyword, "pos": [position]}.
  void addSearchData(const std::string& keyword, std::int32_t position);
  // createSearchData:position:: the sending form of one search; not stored.
  static Value createSearchData(const std::string& keyword, std::int32_t position);
  // The stored searches, missing keys filled ("pos" [0]).
  Value getPostData();
  // Removes the positions the last getPostData gave out, and the records
  // left with none; positions logged since stay.
  void cleanData() override;

 private:
  SearchDataService() : UMSDataService("sc") {}
  // The number of positions of each record the last payload held.
  std::vector<std::size_t> sentPositions_;
};

}  // namespace kelvo
