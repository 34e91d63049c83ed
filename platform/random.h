#pragma once
// Uniform random numbers in [0, 1), the same sequence for the same seed on
// every machine.
#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  // Seeds from a time of day (seconds since midnight).
  void Seed(float timeOfDay);
  // The next number, uniform in [0, 1).
  double Next();

 private:
  std::mt19937 engine_{5489u};
};

}  // namespace platform
