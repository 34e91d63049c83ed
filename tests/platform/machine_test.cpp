/*
 * A default-constructed mouse driver must report a visibility count of -1.
 */
#include <gtest/gtest.h>

#include "platform/mouse_driver.h"

TEST(MouseDriver, Placeholder) { EXPECT_EQ(platform::MouseDriver().Visibility(), -1); }
