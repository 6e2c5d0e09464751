#pragma once
// Widgets need an application object; this test binary has no main of its own, so the first test
// that shows a widget makes one (offscreen) and keeps it for the rest of the run.
#include <gtest/gtest.h>

#include <QApplication>

namespace guitest {

inline bool EnsureGuiApplication() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  if (QCoreApplication::instance()) return false;  // a plain core application cannot show widgets
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test_tools";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app != nullptr;
}

// First member of a fixture whose other members are widgets: they are built after it.
struct GuiApp {
  GuiApp() { EnsureGuiApplication(); }
};

}  // namespace guitest

#define REQUIRE_GUI() ASSERT_TRUE(guitest::EnsureGuiApplication()) << "no widget application"
