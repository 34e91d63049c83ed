#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_machine.h"

using platform::kLeft;
using platform::kRight;
using platform::MouseDriver;

TEST(MouseDriver, AClickBetweenTwoQueriesShowsItsPressWithTheButtonDown) {
  MouseDriver m;
  m.MoveTo(10, 20);
  m.SetButton(kLeft, true);
  m.MoveTo(12, 22);
  m.SetButton(kLeft, false);
  EXPECT_EQ(m.Read().buttons, 1) << "the release waits for the press to be asked about";
  const auto press = m.PressInfo(kLeft);
  EXPECT_EQ(press.count, 1);
  EXPECT_EQ(press.buttons, 1);
  EXPECT_EQ(m.Read().buttons, 0);
  const auto release = m.ReleaseInfo(kLeft);
  EXPECT_EQ(release.count, 1);
  EXPECT_EQ(release.x, 12) << "where the release happened";
  EXPECT_EQ(release.y, 22);
}

TEST(MouseDriver, TwoClicksBetweenQueriesReportOncePositionOfTheSecond) {
  MouseDriver m;
  m.MoveTo(10, 20);
  m.SetButton(kLeft, true);
  m.SetButton(kLeft, false);
  m.MoveTo(30, 40);
  m.SetButton(kLeft, true);
  m.SetButton(kLeft, false);
  const auto press = m.PressInfo(kLeft);
  EXPECT_EQ(press.count, 2);
  EXPECT_EQ(press.x, 30);
  EXPECT_EQ(press.y, 40);
  EXPECT_EQ(press.buttons, 1) << "the second release is held back until the press is asked about";
  EXPECT_EQ(m.PressInfo(kLeft).count, 0) << "the query resets the count";
  EXPECT_EQ(m.ReleaseInfo(kLeft).count, 2);
  EXPECT_EQ(m.ReleaseInfo(kLeft).count, 0);
}

TEST(MouseDriver, CountsAreKeptPerButton) {
  MouseDriver m;
  m.MoveTo(5, 6);
  m.SetButton(kLeft, true);
  m.MoveTo(7, 8);
  m.SetButton(kRight, true);
  const auto right = m.PressInfo(kRight);
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(right.x, 7);
  EXPECT_EQ(right.buttons, 3) << "both down now";
  const auto left = m.PressInfo(kLeft);
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(left.x, 5);
  EXPECT_EQ(m.ReleaseInfo(kLeft).count, 0);
  m.SetButton(kLeft, true);  // already down: no new press
  EXPECT_EQ(m.PressInfo(kLeft).count, 0);
}

TEST(MouseDriver, PositionStaysOnTheScreen) {
  MouseDriver m;
  m.MoveTo(-5, 900);
  EXPECT_EQ(m.Read().x, 0);
  EXPECT_EQ(m.Read().y, 479);
  m.MoveTo(700, -1);
  EXPECT_EQ(m.Read().x, 639);
  EXPECT_EQ(m.Read().y, 0);
}

TEST(MouseDriver, VisibilityCounterNestsAndNeverRisesAboveZero) {
  MouseDriver m;
  EXPECT_EQ(m.Visibility(), -1) << "hidden until the first show";
  m.Show();
  EXPECT_EQ(m.Visibility(), 0);
  m.Hide();
  m.Hide();
  m.Show();
  EXPECT_EQ(m.Visibility(), -1);
  m.Show();
  EXPECT_EQ(m.Visibility(), 0);
  m.Show();
  m.Show();
  EXPECT_EQ(m.Visibility(), 0);
}

TEST(Machine, NoPressLeavesEverythingAsItWasAndBothPressesGiveTheSecondQuerysState) {
  platform::HeadlessMachine machine;
  machine.Mouse().MoveTo(100, 100);
  EXPECT_EQ(machine.MousePressInfo(kLeft).count, 0);
  machine.Mouse().MoveTo(1, 2);
  machine.Mouse().SetButton(kLeft, true);
  machine.Mouse().MoveTo(3, 4);
  machine.Mouse().SetButton(kRight, true);
  machine.Mouse().SetButton(kLeft, false);
  const auto left = machine.MousePressInfo(kLeft);
  const auto right = machine.MousePressInfo(kRight);
  EXPECT_EQ(left.x, 1);
  EXPECT_EQ(right.x, 3);
  EXPECT_EQ(right.y, 4);
  EXPECT_EQ(right.buttons, 2) << "the buttons at the moment of the second query";
}

TEST(MouseDriver, AHeldBackReleaseEndsWithThePassThatSawItsPress) {
  // A quick click of a button the program never asks about: one pass sees
  // it down, the next sees it up.
  MouseDriver m;
  m.SetButton(platform::kMiddle, true);
  m.SetButton(platform::kMiddle, false);
  EXPECT_EQ(m.Read().buttons, 4);
  EXPECT_TRUE(m.PassEnded());
  EXPECT_EQ(m.Read().buttons, 0);
  EXPECT_EQ(m.ReleaseInfo(platform::kMiddle).count, 1);

  // A pass that never read the status keeps it: the program has not seen
  // the press yet.
  m.SetButton(kRight, true);
  m.SetButton(kRight, false);
  EXPECT_FALSE(m.PassEnded());
  EXPECT_EQ(m.Read().buttons, 2);
  m.PassEnded();
  const auto press = m.PressInfo(kRight);
  EXPECT_EQ(press.count, 1) << "the count stays for the next query";
  EXPECT_EQ(press.buttons, 0) << "but the button is up";
}

TEST(MouseDriver, ClicksOfTwoButtonsInOnePassComeOneAfterTheOther) {
  MouseDriver m;
  m.MoveTo(1, 1);
  m.SetButton(kLeft, true);
  m.SetButton(kLeft, false);
  m.MoveTo(9, 9);
  m.SetButton(kRight, true);
  m.SetButton(kRight, false);
  // The first pass: the left click, whole, and nothing of the right one.
  EXPECT_EQ(m.Read().buttons, 1);
  EXPECT_EQ(m.PressInfo(kLeft).buttons, 1);
  EXPECT_EQ(m.PressInfo(kRight).count, 0);
  EXPECT_EQ(m.ReleaseInfo(kLeft).count, 1);
  m.PassEnded();
  // The next pass: the right click.
  EXPECT_EQ(m.Read().buttons, 2);
  EXPECT_EQ(m.PressInfo(kLeft).count, 0);
  const auto right = m.PressInfo(kRight);
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(right.x, 9);
  EXPECT_EQ(right.buttons, 2);
  m.PassEnded();
  EXPECT_EQ(m.Read().buttons, 0);
}
