// The ad libraries' worker in both modes: on a thread of its own, and on the caller where a
// build has no threads.
#include "engine/adclients/WorkerThread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test {
namespace {

using engine::ads::WorkerThread;

// The parameterised test below runs once in each mode, so both must keep the same order and give
// the same answers from isCurrent.
class WorkerThreadTest : public ::testing::TestWithParam<WorkerThread::Mode> {};

TEST_P(WorkerThreadTest, ABatchRunsInOrderBeforeRunAllReturnsWithTheWorkerCurrentOnlyMeanwhile) {
  WorkerThread worker(GetParam());
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::string> seen;
  // The job holds its own copy of the name, because the reference parameter ends with this call;
  // the rest it refers to outlives it. The test reads seen only after runAll has returned, so it
  // takes no lock.
  auto job = [&](const std::string& name) {
    return [&, name] {
      const bool onCaller = std::this_thread::get_id() == caller;
      seen.push_back(name + (worker.isCurrent() ? " current" : " not current") +
                     (onCaller ? " on the caller" : " on its own thread"));
    };
  };
  EXPECT_FALSE(worker.isCurrent());
  worker.runAll({job("a"), job("b")});
  // An empty batch must return too, and the job after it shows that the worker still takes work.
  worker.runAll({});
  worker.runAll({job("c")});
  EXPECT_FALSE(worker.isCurrent());
  const std::string where = GetParam() == WorkerThread::Mode::Caller ? " current on the caller"
                                                                     : " current on its own thread";
  EXPECT_EQ(seen, (std::vector<std::string>{"a" + where, "b" + where, "c" + where}));
}

TEST(WorkerThreadOnCallerTest, AJobThatThrowsLeavesTheWorkerNotCurrentAndUsable) {
  WorkerThread worker(WorkerThread::Mode::Caller);
  bool after = false;
  // In this mode the jobs run inside runAll, so the exception passes out to its caller and the
  // second job is skipped.
  EXPECT_THROW(
      worker.runAll({[] { throw std::runtime_error("event failed"); }, [&] { after = true; }}),
      std::runtime_error);
  EXPECT_FALSE(after) << "the rest of the batch is not run";
  EXPECT_FALSE(worker.isCurrent());
  bool current = false;
  worker.runAll({[&] { current = worker.isCurrent(); }});
  EXPECT_TRUE(current);
}

INSTANTIATE_TEST_SUITE_P(Modes, WorkerThreadTest,
                         ::testing::Values(WorkerThread::Mode::OwnThread,
                                           WorkerThread::Mode::Caller),
                         [](const ::testing::TestParamInfo<WorkerThread::Mode>& mode) {
                           // These become part of the test names, which GoogleTest requires to be
                           // unique.
                           return mode.param == WorkerThread::Mode::Caller ? "Caller" : "OwnThread";
                         });

}  // namespace
}  // namespace test
