// What typing a term costs the school chooser: filtering 3000 school names
// by a 4-character term into its rows, with the red ranges of every listed
// row, side by side with a bare scan of the same names for any of the
// term's characters. The target is a ratio within 2 of the filter to the
// bare scan.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/School.h"
#include "settings/screen/profile/SchoolFilter.h"

namespace kelvo {
namespace {

constexpr const char* kTerm = "杭州实验";
const std::vector<std::string> kTermCharacters = {"杭", "州", "实", "验"};

// The names of a big city's schools: districts, places, numbers and kinds,
// some in Latin letters.
std::vector<std::shared_ptr<School>> schools() {
  const std::vector<std::string> districts = {"西湖区", "上城区", "拱墅区", "滨江区", "萧山区", "余杭区"};
  const std::vector<std::string> places = {"文澜", "求是", "翠苑", "保俶塔", "紫金港", "钱江", "运河", "良渚",
                                           "之江", "天长", "采荷", "笕桥",   "丁兰",   "闻涛", "长河", "西兴",
                                           "景芳", "大关", "德胜", "和睦",   "半山",   "仓前", "闲林", "五常"};
  const std::vector<std::string> kinds = {"小学", "中学", "实验学校", "初级中学", "高级中学", "外国语学校"};
  std::vector<std::shared_ptr<School>> list;
  for (int i = 0; list.size() < 3000; ++i) {
    auto school = std::make_shared<School>();
    school->schoolId = 1000 + i;
    std::string name = i % 7 == 0 ? "杭州市" : districts[i % districts.size()];
    name += places[(i / 6) % places.size()];
    if (i % 5 == 0) name += "第" + std::to_string(i % 40 + 1);
    name += kinds[i % kinds.size()];
    if (i % 50 == 0) name = "Hangzhou International School " + std::to_string(i);
    school->setSchoolName(name);
    list.push_back(school);
  }
  return list;
}

void BM_FilterWithRedRanges(benchmark::State& state) {
  const auto list = schools();
  for (auto _ : state) {
    const auto rows = SchoolFilter::filter(list, kTerm);
    const SchoolFilter::Term term(kTerm);
    std::vector<NSRange> ranges;
    std::size_t red = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      term.ranges(rows[i]->schoolName(), ranges);
      red += ranges.size();
    }
    benchmark::DoNotOptimize(red);
  }
}
BENCHMARK(BM_FilterWithRedRanges);

void BM_BareScanForAnyCharacter(benchmark::State& state) {
  const auto list = schools();
  for (auto _ : state) {
    std::size_t matches = 0;
    for (const auto& school : list) {
      const std::string& name = school->schoolName();
      for (const auto& character : kTermCharacters) {
        if (name.find(character) != std::string::npos) {
          ++matches;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(matches);
  }
}
BENCHMARK(BM_BareScanForAnyCharacter);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
