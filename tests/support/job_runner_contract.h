/*
 * Runs real jobs on a side's runner and checks what reaches the user-interface thread and how run
 * ends. In most tests the job adds numbers to a THandOverBatches, whose batches go to the callback
 * from collect(), which notes them in the fixture. The tests read those notes after run has
 * returned or thrown, when everything must have been delivered. Stops and busy watchers have to be
 * set up before run, because it does not return until the job is over.
 */
#pragma once

// What every job runner promises, as one typed suite that each runner's test instantiates
// with a side of its own. A side holds the runner and acts as the user would:
//   TRunner runner;             the runner under test
//   bool onUserThread() const;  whether the calling thread is the user-interface thread
//   void arrangeStop();         the user asks to stop once the job has reported
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/job_runner.h"
#include "platform/scripted/scripted_dialogs.h"

namespace tunevine::testing {

// Google Test builds a new fixture for each test, so the runner is unused and the records are
// empty at the start.
template <class TSide>
class JobRunnerContract : public ::testing::Test {
 protected:
  TSide side;
  std::vector<int> received;  // what reached the user-interface thread, in order
  // Counted apart from the values, since received alone cannot show how they were grouped.
  std::size_t batches = 0;
  bool everyBatchOnUserThread = true;

  // The callback holds this, so it must not outlive the fixture. One batch on a wrong thread
  // leaves everyBatchOnUserThread false for good.
  THandOverBatches<int>::TApply collect() {
    return [this](std::vector<int> batch) {
      everyBatchOnUserThread = everyBatchOnUserThread && side.onUserThread();
      ++batches;
      received.insert(received.end(), batch.begin(), batch.end());
    };
  }
};

TYPED_TEST_SUITE_P(JobRunnerContract);

TYPED_TEST_P(JobRunnerContract, HandsResultsOverInBatchesInOrderBeforeRunReturns) {
  // 200 items with a pause of at least 500 microseconds each make the job last 100 ms or more,
  // time enough for several batches.
  constexpr int kItems = 200;
  const TJobEnd end = this->side.runner.run(
      {"Adding files", [&](IJobControl& control) {
         THandOverBatches<int> found(control, this->collect());
         for (int i = 0; i < kItems; ++i) {
           found.add(i);
           control.report({"/music/" + std::to_string(i), std::to_string(i) + " found"});
           std::this_thread::sleep_for(std::chrono::microseconds(500));
         }
       }});
  EXPECT_EQ(end, TJobEnd::finished);
  std::vector<int> expected(kItems);
  for (int i = 0; i < kItems; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(this->received, expected);
  EXPECT_TRUE(this->everyBatchOnUserThread);
  EXPECT_GT(this->batches, 1u);
  // Together with the check above this allows 2 to 49 batches: one would mean nothing arrived
  // until the end, and 50 or more would mean four items or fewer per batch on average.
  EXPECT_LT(this->batches, static_cast<std::size_t>(kItems) / 4);
  EXPECT_FALSE(this->side.runner.busy());
}

TYPED_TEST_P(JobRunnerContract, AsksTheUserOnTheUserThreadWhileTheJobWaits) {
  TScriptedDialogs dialogs;
  dialogs.then(TButton::yes);
  // Starts as a button the question does not offer, so that yes can only come from the dialog.
  TButton answer = TButton::ok;
  bool askedOnUserThread = false;
  std::string failureSeenByJob;
  // The locals are shared by reference without a lock. That holds because onUserThread returns
  // only after the function has run, so the two threads never touch them at once.
  this->side.runner.run({"Copying files", [&](IJobControl& control) {
                           control.onUserThread([&] {
                             askedOnUserThread = this->side.onUserThread();
                             answer = askQuestion(dialogs, "Replace song.mp3?",
                                                  {TButton::yes, TButton::no, TButton::cancel});
                           });
                           // The answer is there when the call returns.
                           if (answer != TButton::yes) return;
                           try {
                             // An exception thrown on the user thread has to come out of this call
                             // in the job, where the job can handle it.
                             control.onUserThread([] { throw std::runtime_error("no room"); });
                           } catch (const std::runtime_error& failure) {
                             failureSeenByJob = failure.what();
                           }
                         }});
  EXPECT_TRUE(askedOnUserThread);
  EXPECT_EQ(answer, TButton::yes);
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Replace song.mp3?"});
  EXPECT_EQ(failureSeenByJob, "no room");
  EXPECT_TRUE(dialogs.unexpected().empty());
}

TYPED_TEST_P(JobRunnerContract, StopRequestEndsTheJobKeepingWhatItHandedOver) {
  // Arranged ahead, as this thread is inside run until the job ends.
  this->side.arrangeStop();
  bool sawStop = false;
  const TJobEnd end =
      this->side.runner.run({"Adding files", [&](IJobControl& control) {
                               THandOverBatches<int> found(control, this->collect());
                               // A runner that never passes the stop on makes the test fail after
                               // 20 seconds instead of hanging.
                               const auto giveUp =
                                   std::chrono::steady_clock::now() + std::chrono::seconds(20);
                               for (int i = 0; std::chrono::steady_clock::now() < giveUp; ++i) {
                                 if (control.stopRequested()) {
                                   sawStop = true;
                                   // The job returns normally here, yet run must report stopped
                                   // rather than finished.
                                   return;
                                 }
                                 found.add(i);
                                 control.report({"/music", std::to_string(i) + " found"});
                                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               }
                             }});
  EXPECT_TRUE(sawStop);
  EXPECT_EQ(end, TJobEnd::stopped);
  // Without this an empty list would pass the loop below, which checks that the values run 0, 1, 2
  // and so on with no gap or repeat.
  ASSERT_FALSE(this->received.empty());
  for (std::size_t i = 0; i < this->received.size(); ++i) {
    ASSERT_EQ(this->received[i], static_cast<int>(i));
  }
}

TYPED_TEST_P(JobRunnerContract, FailureComesOutOfRunAfterWhatWasFoundBeforeIt) {
  auto run = [&] {
    this->side.runner.run({"Adding files", [&](IJobControl& control) {
                             THandOverBatches<int> found(control, this->collect());
                             for (int i = 0; i < 3; ++i) found.add(i);
                             // Values still waiting in found at this point must be delivered
                             // before the failure leaves run.
                             throw std::runtime_error("Cannot enter folder \"/music/x\"");
                           }});
  };
  EXPECT_THROW(
      {
        try {
          run();
        } catch (const std::runtime_error& failure) {
          EXPECT_STREQ(failure.what(), "Cannot enter folder \"/music/x\"");
          // Thrown again so that EXPECT_THROW sees it once the text has been checked.
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(this->received, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(this->side.runner.busy());
}

TYPED_TEST_P(JobRunnerContract, RunsOneJobAtATimeAndTellsTheWindowWhenBusy) {
  std::vector<bool> told;
  this->side.runner.setBusyWatcher([&](bool busy) { told.push_back(busy); });
  bool secondRefused = false;
  bool busyMeanwhile = false;
  this->side.runner.run({"Adding files", [&](IJobControl& control) {
                           control.onUserThread([&] {
                             busyMeanwhile = this->side.runner.busy();
                             try {
                               // Called from the user thread while the first job waits. The
                               // refusal is caught on the spot, otherwise it would pass through
                               // onUserThread and end the outer job.
                               this->side.runner.run({"Again", [](IJobControl&) {}});
                             } catch (const std::logic_error&) {
                               secondRefused = true;
                             }
                           });
                         }});
  EXPECT_TRUE(busyMeanwhile);
  EXPECT_TRUE(secondRefused);
  // One true and one false: the refused second run must not call the watcher.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_FALSE(this->side.runner.busy());
}

// Each test of the suite has to be named here, so a new TYPED_TEST_P needs an entry too.
REGISTER_TYPED_TEST_SUITE_P(JobRunnerContract, HandsResultsOverInBatchesInOrderBeforeRunReturns,
                            AsksTheUserOnTheUserThreadWhileTheJobWaits,
                            StopRequestEndsTheJobKeepingWhatItHandedOver,
                            FailureComesOutOfRunAfterWhatWasFoundBeforeIt,
                            RunsOneJobAtATimeAndTellsTheWindowWhenBusy);

}  // namespace tunevine::testing
