// The test main of the logic layer's tests: a GUI application without widgets.
#pragma once

#include <QGuiApplication>

#include "common/test_main.h"

#define VANTORY_TEST_MAIN(TestClass) \
  VANTORY_TEST_MAIN_WITH_APP(QGuiApplication, TestClass, vantory::testing::NoChild)
