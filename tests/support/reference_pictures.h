#pragma once
// The reference pictures in tests/pictures: what the screen must show,
// compared pixel by pixel. A mismatch says where, and leaves the picture
// actually shown as NAME-ACTUAL.png in the build's tests/output folder.
//
// To change a reference on purpose (a picture really changed): run the
// test, look at NAME-ACTUAL.png, and copy it over tests/pictures/NAME.png.
#include <string>

#include "platform/machine.h"

namespace testing_support {

// "" when the screen equals tests/pictures/NAME.png; otherwise what
// differs: the size, or the number of differing pixels and the first few
// with both colours.
std::string CompareWithReference(const platform::Machine& machine, const std::string& name);

}  // namespace testing_support
