/*
 * Copies log lines to a stream and an optional file, and turns the first failure into one message
 * and a lasting flag. Stream errors come through check and file errors through logFileFailed; both
 * set failed_, so a later failure of either adds no second message. Once it is set, write refuses
 * further lines.
 */
#include "apps/stagbow/RunOutput.h"

#include <cerrno>
#include <cstring>
#include <ostream>

bool RunOutput::reportFailed(std::ostream& stream, const std::string& name, std::ostream& err,
                             bool& reported) {
  if (stream.good()) {
    return false;
  }
  if (!reported) {
    reported = true;
    // Copied before anything goes to err, as that output may itself change errno.
    const int code = errno;  // set by the failed write, or 0
    err << "stagbow: cannot write " << name
        << (code != 0 ? std::string(": ") + std::strerror(code) : "") << '\n';
  }
  return true;
}

bool RunOutput::openLogFile(const std::string& file) {
  try {
    logFile_ = engine::OutputFile::open(file);
  } catch (const engine::OutputFile::Error& e) {
    err_ << "stagbow: cannot write the log to \"" << file << "\": " << e.reason() << '\n';
    return false;
  }
  logName_ = file;
  return true;
}

bool RunOutput::check() {
  return !reportFailed(out_, "the log to standard output", err_, failed_);
}

void RunOutput::logFileFailed(const engine::OutputFile::Error& e) {
  if (!failed_) {
    failed_ = true;
    err_ << "stagbow: cannot write the log to \"" << logName_ << "\": " << e.reason() << '\n';
  }
}

bool RunOutput::write(const std::string& line) {
  if (failed_) {
    return false;
  }
  errno = 0;  // so that a failure names its own reason, not an older one
  out_ << line << '\n';
  out_.flush();
  if (!check()) {
    return false;
  }
  if (logFile_) {
    try {
      logFile_->write(line + '\n');
    } catch (const engine::OutputFile::Error& e) {
      logFileFailed(e);
      return false;
    }
  }
  return true;
}

bool RunOutput::flush() {
  errno = 0;
  out_.flush();
  const bool written = check();
  // The file is closed even when the stream has failed. A close error reaches the result through
  // failed_, since written covers only the stream.
  if (logFile_) {
    try {
      logFile_->close();
    } catch (const engine::OutputFile::Error& e) {
      logFileFailed(e);
    }
  }
  return written && !failed_;
}
