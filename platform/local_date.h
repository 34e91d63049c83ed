#pragma once
// Today's local date as YYYY-MM-DD, for the real machines' replay headers.
#include <string>

namespace platform {

std::string LocalDate();

}  // namespace platform
