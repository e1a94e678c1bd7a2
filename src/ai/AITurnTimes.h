// Wall times of the computer opponents' turns, gathered only while a profile
// asks for them; a battle plays the same whether or not they are taken.
#pragma once

#include <chrono>
#include <vector>

namespace ai {

struct TurnTimes {
  std::vector<double> bots, pirates;
  /// Where turns are recorded; null (the default) records nothing.
  static inline TurnTimes* active = nullptr;
};

/// Times a scope into one of the active record's lists, when there is one.
class TurnTimer {
 public:
  explicit TurnTimer(std::vector<double> TurnTimes::*list)
      : record_(TurnTimes::active), list_(list) {
    if (record_) start_ = std::chrono::steady_clock::now();
  }
  ~TurnTimer() {
    if (record_)
      (record_->*list_).push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
  }
  TurnTimer(const TurnTimer&) = delete;
  TurnTimer& operator=(const TurnTimer&) = delete;

 private:
  TurnTimes* record_;
  std::vector<double> TurnTimes::*list_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace ai
