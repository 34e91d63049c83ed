/*
 * Reads the system clock and formats the day in the local time zone.
 */
#include "platform/local_date.h"

#include <ctime>

namespace platform {

std::string LocalDate() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

}  // namespace platform
