#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "engine/engine.h"
#include "objects/plugin.h"
#include "test_app.h"

using namespace kiv;

// A run's library-type wrappers belong to the application: the end of the run
// releases them, and a wrapper a window owns is left to its window.
TEST(PluginWrappers, EndOfRunReleasesTheApplicationsWrappers) {
  EnsureApplication();
  QPointer<KivPluginObject> library = new KivPluginObject(QCoreApplication::instance(), nullptr);
  QWidget window;
  QPointer<KivPluginObject> control = new KivPluginObject(&window, nullptr);
  KIV().EndOfRun();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(library.isNull());
  EXPECT_FALSE(control.isNull());
}
