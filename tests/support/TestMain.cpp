// The main of every test program: one fresh sandbox per process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestSandbox.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  kelvo::testing::createSandbox();
  int rc = RUN_ALL_TESTS();
  kelvo::testing::removeSandbox();
  return rc;
}
