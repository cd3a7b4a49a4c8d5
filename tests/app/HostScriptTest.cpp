// The host's scripts: what a script may say, and the pictures the bundle
// lacks.
#include <gtest/gtest.h>

#include <string>

#include "HostScript.h"
#include "HostStartup.h"
#include "platform/uikit/UIImage.h"

namespace kelvo::host {
namespace {

TEST(HostScript, ParsesCommandsAndNamesTheLineOfAMistake) {
  struct Row {
    const char* name;
    const char* text;
    bool ok;
    const char* error;
  };
  const Row rows[] = {
      {"every command", "tap 搜索\ntap-label 消息\ntype abc\nback\nwait 1\nbackground\nforeground\n"
                        "push {\"aps\":{}}\nurl TodayWidget://JumpSearch\ndump\nturn landscape-left\ntap-image x.png\n"
                        "wait-for 题目收藏成功\nwait-for-label 拍照 5\nclear\n", true, ""},
      {"comments and blank lines", "# start\n\n  dump  \n", true, ""},
      {"unknown command", "dump\nfly away\n", false, "line 2: unknown command \"fly\""},
      {"tap without text", "tap\n", false, "line 1: tap needs an argument"},
      {"arguments that run", "wait 0.5\ntap-at 10 20\nswipe left 发现\ndrag -80\ndrag 1 2 3 4 0.2\nscroll down 40\n"
                             "answer sent\nturn flat\ncommand KXCommand://Switch?className=X\n", true, ""},
      // A mistake late in a script is found before the launch, not when
      // the steps before it have run.
      {"seconds that are no number", "dump\ntap 搜索\nwait abc\n", false, "line 3: wait needs a number of seconds"},
      {"negative seconds", "wait -1\n", false, "line 1: wait needs a number of seconds"},
      {"one coordinate", "tap-at 10\n", false, "line 1: tap-at needs two numbers: X Y (points)"},
      {"a swipe sideways", "swipe across\n", false, "line 1: swipe needs left, right, up or down"},
      {"a drag of three numbers", "drag 1 2 3\n", false,
       "line 1: drag needs X1 Y1 X2 Y2 (points) and, if given, a number of seconds"},
      {"a scroll by words", "scroll down far\n", false, "line 1: scroll needs a number of points after down"},
      {"a push that is no object", "push [1]\n", false, "line 1: push needs a JSON object"},
      {"a command that is no link", "command Switch?className=X\n", false, "line 1: command needs a KXCommand:// link"},
      {"an answer nobody gives", "answer maybe\n", false,
       "line 1: answer needs success, cancel or failure (a client), or sent, cancelled or failed (the SMS composer)"},
      {"a way to hold nobody knows", "turn sideways\n", false,
       "line 1: turn needs portrait, upside-down, landscape-left, landscape-right or flat"},
      {"wait-for without text", "wait-for\n", false, "line 1: wait-for needs an argument"},
      {"a text to wait to go, and for how long", "wait-gone 题目收藏成功\nwait-gone 已收藏 2.5\n", true, ""},
      {"wait-gone without text", "wait-gone\n", false, "line 1: wait-gone needs an argument"},
      {"a screen to wait for, and for how long", "wait-for-screen KXSearchViewController\nwait-for-screen X 2.5\n", true, ""},
      {"a screen of two words", "wait-for-screen the search\n", false,
       "line 1: wait-for-screen needs a screen's class, as the dump names it, and, if given, a number of seconds"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto steps = parseScript(row.text);
    ASSERT_EQ(steps.ok(), row.ok);
    if (!row.ok) {
      EXPECT_EQ(steps.error().description, row.error);
    }
  }
  auto steps = parseScript("# x\ntap 搜索题目、知识点\nback\n");
  ASSERT_TRUE(steps.ok());
  ASSERT_EQ(steps->size(), 2u);
  EXPECT_EQ((*steps)[0].line, 2);
  EXPECT_EQ((*steps)[0].argument, "搜索题目、知识点");
}

// A line typed on its own is read as the script's line of that number.
TEST(HostScript, ALineOnItsOwnIsReadAsThatLineOfAScript) {
  auto step = parseScriptLine("  tap-label 拍照  ", 7);
  ASSERT_TRUE(step.ok());
  ASSERT_TRUE(step->has_value());
  EXPECT_EQ((*step)->line, 7);
  EXPECT_EQ((*step)->command, "tap-label");
  EXPECT_EQ((*step)->argument, "拍照");
  for (const char* nothing : {"", "   ", "# a note"}) {
    auto none = parseScriptLine(nothing, 3);
    ASSERT_TRUE(none.ok()) << nothing;
    EXPECT_FALSE(none->has_value()) << nothing;
  }
  auto wrong = parseScriptLine("wait soon", 12);
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().description, "line 12: wait needs a number of seconds");
}

TEST(HostScript, TheLastLineNamesThePicturesTheBundleLacks) {
  UIImage::forgetMissingImages();
  EXPECT_EQ(missingPicturesLine(), "");
  EXPECT_EQ(UIImage::imageNamed("image_never_drawn"), nullptr);
  EXPECT_NE(UIImage::imageNamed("image_tip_gray"), nullptr);
  EXPECT_EQ(UIImage::imageNamed("button_never_drawn"), nullptr);
  EXPECT_EQ(missingPicturesLine(), "missing pictures: image_never_drawn (launch) button_never_drawn (launch)\n")
      << "no screen was on show yet";
}

}  // namespace
}  // namespace kelvo::host
