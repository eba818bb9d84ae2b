#pragma once

#include <fstream>
#include <iosfwd>
#include <string>

// Where a game run's log goes: standard output, and the --log file when there is one. Output
// that cannot be written is said once on the error stream and marks the run to stop: it would
// go on with everything lost.
class RunOutput {
 public:
  RunOutput(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // Opens (and empties) the log file; false after a line on the error stream.
  bool openLogFile(const std::string& file);
  // One log line to every destination; false once any could not be written.
  bool write(const std::string& line);
  // Flushes every destination; false once any could not be written.
  bool flush();
  bool failed() const { return failed_; }

  // The stream's last write failed; says so once on `err`, with the system's reason.
  static bool reportFailed(std::ostream& stream, const std::string& name, std::ostream& err,
                           bool& reported);

 private:
  bool check();

  std::ostream& out_;
  std::ostream& err_;
  std::ofstream logFile_;
  std::string logName_;
  bool failed_ = false;
};
