/*
 * Checks the host's command-line parsing and its help text against the README. Table rows of
 * arguments go through parseHostOptions, and each row is compared only on whether it was accepted
 * and, when it was, on its sandbox and site values. Single calls after the table read the other
 * fields. Photos must keep every occurrence in argument order. The README must hold the
 * script-command help verbatim, and a table row for every .script file kept beside the demo.
 */
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"

namespace kelvo::host {
namespace {

TEST(HostOptions, ParsesFlagsAndRefusesWhatItDoesNotKnow) {
  // `ok` is whether the arguments should be accepted; `sandbox` and `site` are compared only for
  // accepted rows, so refused rows leave them as nullopt.
  struct Row {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    std::optional<std::string> sandbox, site;
  };
  // Refusals covered: a value flag left without its value, an empty value, the flag=value
  // spelling, "90x" and 70000 as ports, a location missing its longitude or with latitude 91, a
  // step wait of 0 or "10s", and a value after the no-value --native-daily.
  const Row rows[] = {
      {"nothing", {}, true, std::nullopt, std::nullopt},
      {"sandbox and site", {"--sandbox", "/tmp/s", "--site-url", "http://h"}, true, "/tmp/s", "http://h"},
      {"unknown flag", {"--sandboxx", "/tmp/s"}, false, std::nullopt, std::nullopt},
      {"flag without value", {"--sandbox"}, false, std::nullopt, std::nullopt},
      {"empty value", {"--site-url", ""}, false, std::nullopt, std::nullopt},
      {"flag=value form", {"--sandbox=/tmp/s"}, false, std::nullopt, std::nullopt},
      {"script and port", {"--script", "s.txt", "--demo-port", "9000"}, true, std::nullopt, std::nullopt},
      {"port not a number", {"--demo-port", "90x"}, false, std::nullopt, std::nullopt},
      {"port out of range", {"--demo-port", "70000"}, false, std::nullopt, std::nullopt},
      {"photo", {"--photo", "page.jpg"}, true, std::nullopt, std::nullopt},
      {"photo without file", {"--photo"}, false, std::nullopt, std::nullopt},
      {"speech", {"--speech", "said.wav"}, true, std::nullopt, std::nullopt},
      {"speech without file", {"--speech"}, false, std::nullopt, std::nullopt},
      {"voice", {"--voice", "tone.wav"}, true, std::nullopt, std::nullopt},
      {"voice without file", {"--voice"}, false, std::nullopt, std::nullopt},
      {"logged out and verbose", {"--logged-out", "--verbose"}, true, std::nullopt, std::nullopt},
      {"native daily", {"--native-daily"}, true, std::nullopt, std::nullopt},
      {"native daily takes no value", {"--native-daily", "yes"}, false, std::nullopt, std::nullopt},
      {"new version", {"--new-version", "--native-daily"}, true, std::nullopt, std::nullopt},
      {"location", {"--location", "39.9,116.4"}, true, std::nullopt, std::nullopt},
      {"location without longitude", {"--location", "39.9"}, false, std::nullopt, std::nullopt},
      {"location out of range", {"--location", "91,116.4"}, false, std::nullopt, std::nullopt},
      {"location not numbers", {"--location", "north,east"}, false, std::nullopt, std::nullopt},
      {"step wait", {"--step-wait", "2.5"}, true, std::nullopt, std::nullopt},
      {"step wait of no time", {"--step-wait", "0"}, false, std::nullopt, std::nullopt},
      {"step wait not a number", {"--step-wait", "10s"}, false, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto parsed = parseHostOptions(row.args);
    // SCOPED_TRACE names the failing row, and ASSERT stops the loop at the first row whose
    // acceptance is wrong.
    ASSERT_EQ(parsed.ok(), row.ok);
    // A refused row has no options to compare.
    if (!row.ok) continue;
    EXPECT_EQ(parsed->sandbox, row.sandbox);
    EXPECT_EQ(parsed->siteURL, row.site);
  }
  // These calls dereference without checking ok(), so each argument list must be one the table
  // accepts; "-33.5,151.25" shows a leading minus is read as a number, not as a flag.
  EXPECT_EQ(parseHostOptions({"--location", "-33.5,151.25"})->location, std::make_pair(-33.5, 151.25));
  EXPECT_TRUE(parseHostOptions({"--native-daily"})->nativeDaily);
  EXPECT_EQ(parseHostOptions({"--step-wait", "2.5"})->stepWait, 2.5);
  // Without --step-wait the field stays empty rather than taking a default, and --new-version is
  // set only when given.
  EXPECT_EQ(parseHostOptions({})->stepWait, std::nullopt);
  EXPECT_FALSE(parseHostOptions({})->nativeDaily);
  EXPECT_TRUE(parseHostOptions({"--new-version"})->newVersion);
  EXPECT_FALSE(parseHostOptions({"--native-daily"})->newVersion);
}

TEST(HostOptions, EachPhotoGoesIntoTheAlbumInTheOrderGiven) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> photos;
  };
  const Row rows[] = {
      {"none", {"--verbose"}, {}},
      {"one", {"--photo", "page.jpg"}, {"page.jpg"}},
      // Other flags between them keep neither from the album.
      {"three, apart", {"--photo", "b.png", "--sandbox", "/tmp/s", "--photo", "a.jpg", "--photo", "c.png"},
       {"b.png", "a.jpg", "c.png"}},
      {"the same twice", {"--photo", "a.jpg", "--photo", "a.jpg"}, {"a.jpg", "a.jpg"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto parsed = parseHostOptions(row.args);
    // Every row here must parse, including repeats and photos split by other flags.
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->photos, row.photos);
  }
  // A trailing --photo without a file refuses the whole list, though the earlier photos were
  // complete.
  EXPECT_FALSE(parseHostOptions({"--photo", "a.jpg", "--photo"}).ok());
}

TEST(HostOptions, TheReadmeListsTheScriptCommandsAsTheHelpDoes) {
  auto readme = Files::readText(KELVO_README);
  ASSERT_TRUE(readme.ok());
  const std::string commands = scriptCommandsHelp();
  // The fenced text block must hold exactly the help string, with nothing between its end and the
  // closing fence.
  EXPECT_NE(readme->find("```text\n" + commands + "```"), std::string::npos) << commands;
  EXPECT_NE(std::string(hostUsage()).find(commands), std::string::npos);
  // Every command the scripts take is listed.
  for (const char* command : {"tap ", "tap-label ", "tap-image ", "tap-at ", "long-press ", "long-press-at ",
                              "swipe ", "drag ", "scroll ", "pull ", "type ", "clear ", "back ", "wait ", "background ",
                              "foreground ", "push ", "url ", "command ", "turn ", "dump "}) {
    // Each name must start a line indented by two spaces; the trailing space keeps "tap " from
    // matching "tap-at" or "tap-label".
    EXPECT_NE(commands.find(std::string("\n  ") + command), std::string::npos) << command;
  }
  // And the road lines a script carries for its road test.
  for (const char* line : {"#args ", "#before ", "#expect request ", "#expect shows ", "#expect prints ",
                           "#known-gap "}) {
    // The road-test lines are checked the same way as the commands.
    EXPECT_NE(commands.find(std::string("\n  ") + line), std::string::npos) << line;
  }
}

// Each road kept with the demo has its line in the README's table of roads,
// so a newcomer finds every one.
TEST(HostOptions, TheReadmeNamesEveryRoad) {
  auto readme = Files::readText(KELVO_README);
  ASSERT_TRUE(readme.ok());
  // The roads are the scripts in tests/support/demo, beside the README;
  // std::filesystem::directory_iterator throws if that folder cannot be opened.
  const auto roads = std::filesystem::path(KELVO_README).parent_path() / "tests" / "support" / "demo";
  int named = 0;
  for (const auto& entry : std::filesystem::directory_iterator(roads)) {
    // Only .script files count; the stem is the road's name, so "ranking.script" needs a row
    // starting "| `ranking` |".
    if (entry.path().extension() != ".script") continue;
    const std::string road = entry.path().stem().string();
    EXPECT_NE(readme->find("\n| `" + road + "` |"), std::string::npos) << road;
    ++named;
  }
  // Without this, a folder with no scripts would let the test pass without checking any road.
  EXPECT_GT(named, 0) << roads;
}

}  // namespace
}  // namespace kelvo::host
