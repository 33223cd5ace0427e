#pragma once
/// Timed sequences: C++20 coroutines owned by the behaviour that starts them.
///
///   Sequence blink() {
///     co_await waitSeconds(0.5f);   // scaled game time
///     co_await nextFrame();
///   }
///   startSequence(blink());
///
/// A sequence runs at once up to its first wait when started, then is resumed
/// in the sequence pass of each frame (after the frame steps) once its wait is
/// over. Waits read the scaled game clock once per frame, so time scale 0 halts
/// them. A sequence keeps running while its behaviour is switched off; it ends
/// when it returns, when stopped (stopSequence/stopAllSequences), or when its
/// behaviour's object is deactivated or removed. It is never destroyed while it
/// runs: a stop from inside takes effect at its next suspension.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace bl {

struct SequenceWait {
  enum class Kind { None, Seconds, Frame };
  Kind kind = Kind::None;
  double untilTime = 0.0;   // scaled engine time at which a Seconds wait ends
  uint64_t afterFrame = 0;  // a Frame wait ends in the first pass after this frame
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

/// Identifies a running sequence; 0 is "none".
using SequenceId = uint64_t;

struct WaitSecondsAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (0 or less still waits for the next pass).
inline WaitSecondsAwaiter waitSeconds(float seconds) { return {seconds}; }
/// Waits until the next frame's sequence pass.
inline NextFrameAwaiter nextFrame() { return {}; }

}  // namespace bl
