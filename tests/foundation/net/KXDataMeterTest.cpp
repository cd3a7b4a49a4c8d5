#include "foundation/net/KXDataMeter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

std::string totalsPath() { return testing::sandboxRoot() + "/Documents/KxShUjUlIulIanGtONgjI"; }

void postTransfer(const char* name, const Value& userInfo) {
  NotificationCenter::defaultCenter()->post(name, nullptr, userInfo);
}

Value transfer(const std::string& url, std::int64_t sent, std::int64_t received) {
  return Value{{kKXDataMeterURLUserInfoKey, url},
               {kKXDataMeterPostBytesUserInfoKey, sent},
               {kKXDataMeterReceiveBytesUserInfoKey, received}};
}

TEST(KXDataMeter, SuccessAndFailureAddTheirBytesAlike) {
  auto meter = KXDataMeter::shareMeter();
  postTransfer(kKXDataMeterLogSuccessfulRequestNotification, transfer("http://h/a.json", 2048, 10240));
  EXPECT_EQ(meter->totalUploadBytes(), 2048);
  EXPECT_EQ(meter->totalDownloadBytes(), 10240);
  EXPECT_EQ(meter->totalDataBytes(), 12288);
  postTransfer(kKXDataMeterLogFailedRequestNotification, transfer("http://h/b.json", 100, 1));
  EXPECT_EQ(meter->totalUploadBytes(), 2148);
  EXPECT_EQ(meter->totalDownloadBytes(), 10241);
  EXPECT_EQ(meter->totalDataBytes(), 12389);
}

TEST(KXDataMeter, ReportLineOnlyWhenSwitchedOn) {
  auto meter = KXDataMeter::shareMeter();
  ::testing::internal::CaptureStderr();
  postTransfer(kKXDataMeterLogSuccessfulRequestNotification, transfer("http://h/quiet.json", 1, 1));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  meter->setNeedDisplayLog(true);
  ::testing::internal::CaptureStderr();
  postTransfer(kKXDataMeterLogSuccessfulRequestNotification, transfer("http://h/a.json", 2048, 10240));
  postTransfer(kKXDataMeterLogFailedRequestNotification, transfer("http://h/b.json", 512, 0));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "\n-------流量统计-------\n请求：http://h/a.json\n请求结果：成功\n上传流量：2.000KB\t下载流量：10.000KB\n"
            "\n-------流量统计-------\n请求：http://h/b.json\n请求结果：失败\n上传流量：0.500KB\t下载流量：0.000KB\n");
}

TEST(KXDataMeter, TheReportLineLeavesOutQueryValues) {
  auto meter = KXDataMeter::shareMeter();
  meter->setNeedDisplayLog(true);
  ::testing::internal::CaptureStderr();
  postTransfer(kKXDataMeterLogSuccessfulRequestNotification,
               transfer("http://h/mobile/binding.json?bindingAccount=55&bindingToken=2.00secret&bindingType=1", 1, 1));
  const std::string line = ::testing::internal::GetCapturedStderr();
  meter->setNeedDisplayLog(false);
  EXPECT_NE(line.find("请求：http://h/mobile/binding.json?bindingAccount=&bindingToken=&bindingType=\n"),
            std::string::npos)
      << line;
  EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST(KXDataMeter, TotalsSurviveLeavingTheAppAndARelaunch) {
  for (const char* leaving :
       {"UIApplicationDidEnterBackgroundNotification", "UIApplicationWillTerminateNotification"}) {
    SCOPED_TRACE(leaving);
    ASSERT_TRUE(Files::remove(totalsPath()).ok());
    auto meter = KXDataMeter::createForTesting();
    postTransfer(kKXDataMeterLogSuccessfulRequestNotification, transfer("http://h/a.json", 300, 7000));
    EXPECT_FALSE(Files::exists(totalsPath())) << "saved only on leaving";
    NotificationCenter::defaultCenter()->post(leaving);

    auto file = PropertyList::readFile(totalsPath());
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(*file, (Value{{"KXDataMeterFileKeyTotalBytes", 7300},
                            {"KXDataMeterFileKeyTotalUpload", 300},
                            {"KXDataMeterFileKeyTotalDownload", 7000}}));
    meter.reset();

    auto relaunched = KXDataMeter::createForTesting();
    EXPECT_EQ(relaunched->totalUploadBytes(), 300);
    EXPECT_EQ(relaunched->totalDownloadBytes(), 7000);
    EXPECT_EQ(relaunched->totalDataBytes(), 7300);
  }
}

TEST(KXDataMeter, DamagedTotalsFileStartsFromWhatCanBeRead) {
  struct Row {
    const char* name;
    std::string contents;
    std::int64_t total, upload, download;
  };
  const auto list = [](const Value& value) {
    auto bytes = PropertyList::write(value);
    return std::string(bytes->begin(), bytes->end());
  };
  const Row rows[] = {
      {"not a property list", "\x01\x02garbage", 0, 0, 0},
      {"cut short", list(Value{{"KXDataMeterFileKeyTotalUpload", 5}}).substr(0, 60), 0, 0, 0},
      {"an array", list(Value::array({1, 2, 3})), 0, 0, 0},
      {"empty file", "", 0, 0, 0},
      {"a key missing reads 0", list(Value{{"KXDataMeterFileKeyTotalUpload", 40}}), 0, 40, 0},
      {"values of the wrong kind read 0",
       list(Value{{"KXDataMeterFileKeyTotalBytes", "lots"},
                  {"KXDataMeterFileKeyTotalUpload", Value::array({1})},
                  {"KXDataMeterFileKeyTotalDownload", 9}}),
       0, 0, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Files::writeAtomically(totalsPath(), row.contents).ok());
    auto meter = KXDataMeter::createForTesting();
    EXPECT_EQ(meter->totalDataBytes(), row.total);
    EXPECT_EQ(meter->totalUploadBytes(), row.upload);
    EXPECT_EQ(meter->totalDownloadBytes(), row.download);
    // The meter still counts and saves over the damage.
    postTransfer(kKXDataMeterLogSuccessfulRequestNotification, transfer("http://h/x", 1, 2));
    meter->saveToDisk();
    meter.reset();
    EXPECT_EQ(KXDataMeter::createForTesting()->totalDownloadBytes(), row.download + 2);
  }
}

TEST(KXDataMeter, MalformedTransferReportsAddNothing) {
  struct Row {
    const char* name;
    Value userInfo;
  };
  const Row rows[] = {
      {"no user info", Value()},
      {"not a dictionary", Value::array({1, 2})},
      {"counts missing", Value{{kKXDataMeterURLUserInfoKey, "http://h/a"}}},
      {"counts as text", Value{{kKXDataMeterPostBytesUserInfoKey, "2048"}, {kKXDataMeterReceiveBytesUserInfoKey, "x"}}},
      {"counts as containers",
       Value{{kKXDataMeterPostBytesUserInfoKey, Value::object()}, {kKXDataMeterReceiveBytesUserInfoKey, nullptr}}},
  };
  auto meter = KXDataMeter::shareMeter();
  meter->setNeedDisplayLog(true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ::testing::internal::CaptureStderr();
    postTransfer(kKXDataMeterLogSuccessfulRequestNotification, row.userInfo);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("上传流量：0.000KB\t下载流量：0.000KB"), std::string::npos) << logged;
    EXPECT_EQ(meter->totalDataBytes(), 0);
  }
}

TEST(KXDataMeter, TotalsStopAtTheLargest64BitCount) {
  auto meter = KXDataMeter::shareMeter();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  postTransfer(kKXDataMeterLogSuccessfulRequestNotification, transfer("http://h/a", kMax - 1, 0));
  postTransfer(kKXDataMeterLogSuccessfulRequestNotification, transfer("http://h/b", 10, 5));
  EXPECT_EQ(meter->totalUploadBytes(), kMax);
  EXPECT_EQ(meter->totalDownloadBytes(), 5);
  EXPECT_EQ(meter->totalDataBytes(), kMax);
}

}  // namespace
}  // namespace kelvo
