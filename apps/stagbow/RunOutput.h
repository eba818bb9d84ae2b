#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/OutputFile.h"

// Where a game run's log goes: standard output, and the --log file when there is one. Each line
// is written through at once, so that output that cannot be written is seen at its first line:
// it is said once on the error stream and marks the run to stop, as it would go on with
// everything lost.
class RunOutput {
 public:
  RunOutput(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // Opens (and empties) the log file; false after a line on the error stream. Only a regular
  // file (or /dev/null, /dev/stdout, /dev/stderr) is opened: a FIFO or a device is refused
  // before anything could block on it.
  bool openLogFile(const std::string& file);
  // One log line to every destination; false once any could not be written.
  bool write(const std::string& line);
  // Flushes standard output and closes the log file; false once any could not be written.
  bool flush();
  bool failed() const { return failed_; }

  // The stream's last write failed; says so once on `err`, with the system's reason.
  static bool reportFailed(std::ostream& stream, const std::string& name, std::ostream& err,
                           bool& reported);

 private:
  bool check();
  void logFileFailed(const engine::OutputFile::Error& e);

  std::ostream& out_;
  std::ostream& err_;
  std::optional<engine::OutputFile> logFile_;
  std::string logName_;
  bool failed_ = false;
};
