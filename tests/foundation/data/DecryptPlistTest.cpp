#include "foundation/data/DecryptPlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data/Gzip.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

// A readable list as the repository keeps one: nested containers, Chinese
// text, numbers, a boolean, data and a date.
constexpr const char* kReadableDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>getUserQuestionDetail</key>
  <dict>
    <key>class</key><string>QuestionDetail</string>
    <key>title</key><string>题目详情</string>
    <key>fields</key>
    <array>
      <string>qid</string>
      <integer>-42</integer>
      <real>2.5</real>
      <true/>
    </array>
  </dict>
  <key>blob</key><data>AAEC/w==</data>
  <key>since</key><date>2015-06-01T08:00:00Z</date>
</dict>
</plist>
)";

constexpr const char* kReadableArray = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<array>
  <dict><key>class</key><string>HomeViewController</string><key>event</key><string>1003</string></dict>
  <string>第二条</string>
</array>
</plist>
)";

std::string sandboxFile(const std::string& name) { return testing::sandboxRoot() + "/" + name; }

std::string writeText(const std::string& name, const std::string& text) {
  std::string path = sandboxFile(name);
  EXPECT_TRUE(Files::writeAtomically(path, text));
  return path;
}

// Runs the build-time tool, as the resources build does.
int runScrambler(const std::string& input, const std::string& output) {
  std::string command = std::string("'") + KELVO_PLIST_SCRAMBLER + "' '" + input + "' '" + output + "'";
  return std::system(command.c_str());
}

TEST(DecryptPlist, ReadsBackWhatTheScramblerToolWrote) {
  std::string dictionarySource = writeText("JsonMapping.plist", kReadableDictionary);
  std::string arraySource = writeText("UmsAopConfig.plist", kReadableArray);
  std::string dictionaryOut = sandboxFile("bundle/JsonMapping.plist");
  std::string arrayOut = sandboxFile("bundle/UmsAopConfig.plist");
  ASSERT_EQ(runScrambler(dictionarySource, dictionaryOut), 0);
  ASSERT_EQ(runScrambler(arraySource, arrayOut), 0);

  auto dictionary = DecryptPlist::decryptDictionaryWithContentsOfFile(dictionaryOut);
  ASSERT_TRUE(dictionary) << dictionary.error().description;
  EXPECT_EQ(*dictionary, *PropertyList::readFile(dictionarySource));
  EXPECT_EQ((*dictionary)["getUserQuestionDetail"]["title"], "题目详情");

  auto array = DecryptPlist::decryptArrayWithContentsOfFile(arrayOut);
  ASSERT_TRUE(array) << array.error().description;
  EXPECT_EQ(*array, *PropertyList::readFile(arraySource));
}

TEST(DecryptPlist, TheStoredFormIsNeitherGzipNorAPropertyList) {
  std::string source = writeText("JsonMapping.plist", kReadableDictionary);
  std::string out = sandboxFile("JsonMapping.scrambled");
  ASSERT_EQ(runScrambler(source, out), 0);
  auto stored = Files::read(out);
  ASSERT_TRUE(stored);

  EXPECT_FALSE(Gzip::decompress(*stored));
  EXPECT_FALSE(PropertyList::read(*stored));
  auto origin = DecryptPlist::originDataWithContentsOfFile(out);
  ASSERT_TRUE(origin) << origin.error().description;
  EXPECT_EQ(*PropertyList::read(*origin), *PropertyList::readFile(source));
}

TEST(DecryptPlist, TheToolRefusesAListItCannotRead) {
  std::string source = writeText("Broken.plist", "<plist><dict><key>cut");
  std::string out = sandboxFile("Broken.scrambled");
  EXPECT_NE(runScrambler(source, out), 0);
  EXPECT_FALSE(Files::exists(out));
}

TEST(DecryptPlist, ScrambleAndUnscrambleUndoEachOther) {
  std::mt19937 engine(11);
  for (std::size_t length : {1u, 2u, 3u, 4u, 5u, 17u, 4096u}) {
    SCOPED_TRACE(length);
    Bytes original(length);
    for (auto& b : original) b = static_cast<std::uint8_t>(engine());
    Bytes buffer = original;
    DecryptPlist::scramble(buffer);
    EXPECT_NE(buffer, original);
    DecryptPlist::unscramble(buffer);
    EXPECT_EQ(buffer, original);
  }
}

TEST(DecryptPlist, ListOfTheOtherKindIsAnError) {
  std::string dictionaryFile = sandboxFile("dictionary.scrambled");
  std::string arrayFile = sandboxFile("array.scrambled");
  ASSERT_EQ(runScrambler(writeText("d.plist", kReadableDictionary), dictionaryFile), 0);
  ASSERT_EQ(runScrambler(writeText("a.plist", kReadableArray), arrayFile), 0);

  auto notArray = DecryptPlist::decryptArrayWithContentsOfFile(dictionaryFile);
  ASSERT_FALSE(notArray);
  EXPECT_EQ(notArray.error().code, DecryptPlist::kNotAnArrayError);
  auto notDictionary = DecryptPlist::decryptDictionaryWithContentsOfFile(arrayFile);
  ASSERT_FALSE(notDictionary);
  EXPECT_EQ(notDictionary.error().code, DecryptPlist::kNotADictionaryError);
}

TEST(DecryptPlist, MissingOrDamagedFilesAreErrors) {
  auto serialised = PropertyList::write(Value::parse(R"({"a": [1, 2, 3], "b": "text"})"), PropertyList::Format::Binary);
  ASSERT_TRUE(serialised);
  auto good = DecryptPlist::encrypt(*serialised);
  ASSERT_TRUE(good);

  auto modified = [&](auto change) {
    Bytes bytes = *good;
    change(bytes);
    return bytes;
  };
  auto notAList = DecryptPlist::encrypt(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 's', 't'});
  ASSERT_TRUE(notAList);
  struct Row {
    const char* name;
    std::optional<Bytes> contents;  // nullopt: no file at all
  };
  const std::vector<Row> rows = {
      {"missing", std::nullopt},
      {"empty", Bytes{}},
      {"cut in half", modified([](Bytes& b) { b.resize(b.size() / 2); })},
      {"last byte lost", modified([](Bytes& b) { b.pop_back(); })},
      {"a byte flipped in the middle", modified([](Bytes& b) { b[b.size() / 2] ^= 0x5A; })},
      {"first byte flipped", modified([](Bytes& b) { b[0] ^= 0x01; })},
      // Never scrambled: the gzip form as it is.
      {"plain gzip", *Gzip::compress(*serialised)},
      {"readable list", [] {
         std::string_view text = kReadableArray;
         return Bytes(text.begin(), text.end());
       }()},
      {"scrambled text that is no list", *notAList},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string path = sandboxFile(std::string("damaged-") + row.name);
    if (row.contents) {
      ASSERT_TRUE(Files::writeAtomically(path, *row.contents));
    }
    EXPECT_FALSE(DecryptPlist::decryptDictionaryWithContentsOfFile(path));
    EXPECT_FALSE(DecryptPlist::decryptArrayWithContentsOfFile(path));
  }
}

}  // namespace
}  // namespace kelvo
