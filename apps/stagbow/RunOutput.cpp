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
    const int code = errno;  // set by the failed write, or 0
    err << "stagbow: cannot write " << name
        << (code != 0 ? std::string(": ") + std::strerror(code) : "") << '\n';
  }
  return true;
}

bool RunOutput::openLogFile(const std::string& file) {
  logFile_.open(file, std::ios::binary | std::ios::trunc);
  if (!logFile_) {
    err_ << "stagbow: cannot write the log to \"" << file << "\"\n";
    return false;
  }
  logName_ = file;
  return true;
}

bool RunOutput::check() {
  const bool outFailed = reportFailed(out_, "the log to standard output", err_, failed_);
  return !outFailed && !(logFile_.is_open() &&
                         reportFailed(logFile_, "the log to \"" + logName_ + "\"", err_, failed_));
}

bool RunOutput::write(const std::string& line) {
  errno = 0;  // so that a failure names its own reason, not an older one
  out_ << line << '\n';
  if (logFile_.is_open()) {
    logFile_ << line << '\n';
  }
  return check();
}

bool RunOutput::flush() {
  errno = 0;
  out_.flush();
  if (logFile_.is_open()) {
    logFile_.flush();
  }
  return check();
}
