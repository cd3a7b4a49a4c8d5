// What the discussion's table pays per row: the left and right bubble
// cells' class heights for 200 rows of follow-up texts (about two lines,
// every fourth with an addressee, every fifth with a picture) against the
// bare KXRemixView measure of the same texts in the same frames, the
// measuring inside them (target: within 1.3); and a skin look-up by id once
// made against a plain map look-up of the same ids (target: within 2).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "discussion/KXBubbleManager.h"
#include "discussion/screen/ViewingInquiry.h"
#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "discussion/screen/bubble/LeftFlexoCell.h"
#include "discussion/screen/bubble/RightFlexoCell.h"
#include "kit/text/KXRemixView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/uikit/UIImage.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserTalking.h"
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

std::vector<std::shared_ptr<ViewingInquiry>> rows() {
  std::vector<std::shared_ptr<ViewingInquiry>> list;
  auto writer = std::make_shared<User>();
  writer->userId = "30001";
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    auto entry = std::make_shared<Discuss>();
    entry->inquirer = writer;
    entry->content = UserTalking::talkingWithText("第" + n + "步为什么要先求底面积？我算出来的体积和答案不一样，是单位换算错了吗？",
                                                  i % 5 == 0 ? std::optional<std::string>("img/d" + n + ".jpg")
                                                             : std::nullopt);
    if (i % 4 == 0) entry->toUserName = "小明";
    entry->submitTime = "12-01 10:30";
    auto row = std::make_shared<ViewingInquiry>();
    row->setInquiry(entry);
    list.push_back(row);
  }
  return list;
}

template <bool kLeft>
void BM_CellHeights(benchmark::State& state) {
  const auto list = rows();
  for (auto _ : state) {
    for (const auto& row : list) {
      benchmark::DoNotOptimize(kLeft ? LeftFlexoCell::getCellHeight(*row) : RightFlexoCell::getCellHeight(*row));
    }
  }
}

template <bool kLeft>
void BM_TextHeights(benchmark::State& state) {
  const auto list = rows();
  const CGRect frame = kLeft ? ChatBubbleStyle::leftTextFrame() : ChatBubbleStyle::rightTextFrame();
  for (auto _ : state) {
    for (const auto& row : list) {
      benchmark::DoNotOptimize(KXRemixView::getTextHeight(row->inquiry()->content->text, frame, 15));
    }
  }
}
BENCHMARK(BM_CellHeights<true>)->Name("BM_LeftCellHeights");
BENCHMARK(BM_TextHeights<true>)->Name("BM_LeftTextHeights");
BENCHMARK(BM_CellHeights<false>)->Name("BM_RightCellHeights");
BENCHMARK(BM_TextHeights<false>)->Name("BM_RightTextHeights");

constexpr int kSkins = 20;

void BM_SkinLookups(benchmark::State& state) {
  auto manager = KXBubbleManager::sharedManager();
  auto bytes = Files::read(Bundle::mainBundle()->pathForResource("image_blueArrow", "png"));
  Value catalogue = Value::array();
  for (int id = 1; id <= kSkins; ++id) {
    if (bytes.ok()) (void)Files::writeAtomically(manager->picturePath(std::to_string(id), false), *bytes);
    catalogue.push_back({{"id", std::to_string(id)}, {"insets", "{20, 30, 15, 20}"}});
  }
  manager->didGetBubbleInfosSuccess(catalogue);
  for (int id = 1; id <= kSkins; ++id) manager->getBubbleById(id);
  for (auto _ : state) {
    for (int id = 1; id <= kSkins; ++id) benchmark::DoNotOptimize(manager->getBubbleById(id));
  }
}
BENCHMARK(BM_SkinLookups);

void BM_PlainMapLookups(benchmark::State& state) {
  std::map<std::string, std::shared_ptr<UIImage>> map;
  for (int id = 1; id <= kSkins; ++id) map[std::to_string(id)] = nullptr;
  for (auto _ : state) {
    for (int id = 1; id <= kSkins; ++id) benchmark::DoNotOptimize(map.find(std::to_string(id)));
  }
}
BENCHMARK(BM_PlainMapLookups);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
