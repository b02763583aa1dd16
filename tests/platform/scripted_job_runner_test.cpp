// The scripted runner keeps the window's runner's contract, so that commands tested with it
// behave as they do in the window.
#include "platform/scripted/scripted_job_runner.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/job_runner_contract.h"

namespace tunevine::testing {

struct TScriptedSide {
  TScriptedJobRunner runner;
  std::thread::id userThread = std::this_thread::get_id();

  bool onUserThread() const { return std::this_thread::get_id() == userThread; }
  void arrangeStop() { runner.stopAfterReports(5); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Scripted, JobRunnerContract, TScriptedSide);

}  // namespace tunevine::testing

namespace tunevine {
namespace {

TEST(ScriptedJobRunner, RecordsTheJobsAndTheirReports) {
  TScriptedJobRunner runner;
  runner.run({"Adding files", [](IJobControl& control) {
                control.report({"/music/a", "1 file found", -1});
                control.report({"/music/b", "2 files found", 50});
              }});
  EXPECT_EQ(runner.titles(), std::vector<std::string>{"Adding files"});
  ASSERT_EQ(runner.reports().size(), 2u);
  EXPECT_EQ(runner.reports()[1].item, "/music/b");
  EXPECT_EQ(runner.reports()[1].counts, "2 files found");
  EXPECT_EQ(runner.reports()[1].percent, 50);
}

}  // namespace
}  // namespace tunevine
