#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// An output stream that keeps what is written to it until released, then sends that and all
// that follows straight on to its target: the lines of a step started early still come out
// where the step used to stand. Never released, what it held is dropped.
class HeldStream : public std::ostream {
 public:
  explicit HeldStream(std::ostream& target);
  HeldStream(const HeldStream&) = delete;
  HeldStream& operator=(const HeldStream&) = delete;

  void release();

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::ostream& target) : target_(target) {}
    void release();

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    std::ostream& target_;
    std::string held_;
    bool released_ = false;
  };

  Buffer buffer_;
};
