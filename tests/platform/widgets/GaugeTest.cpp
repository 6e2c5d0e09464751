// The gauge: a maximum of 0 shows an empty bar, never the busy animation of a plain progress bar.
#include "platform/widgets/Gauge.h"

#include "tests/support/GaugeLook.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

TEST(Gauge, AMaximumOfZeroShowsAnEmptyBar) {
  struct Case {
    const char* name;
    QString styleSheet;
    bool textVisible;
  };
  const Case cases[] = {
      {"plain", QString(), true},
      {"progress window", "QProgressBar::chunk { background-color: navy; }", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gauge gauge;
    QProgressBar plain;
    for (QProgressBar* bar : {static_cast<QProgressBar*>(&gauge), &plain}) {
      bar->setStyleSheet(c.styleSheet);
      bar->setTextVisible(c.textVisible);
      bar->resize(351, 20);
      bar->setRange(0, 0);
      bar->setValue(0);
    }
    EXPECT_FALSE(testsupport::LooksEmpty(plain)) << "a plain bar is busy: the check sees it";
    EXPECT_TRUE(testsupport::LooksEmpty(gauge));
    EXPECT_EQ(gauge.maximum(), 0);
    EXPECT_EQ(gauge.value(), 0);

    // Any other range draws as the progress bar does.
    gauge.setRange(0, 10);
    gauge.setValue(0);
    EXPECT_TRUE(testsupport::LooksEmpty(gauge));
    gauge.setValue(5);
    EXPECT_FALSE(testsupport::LooksEmpty(gauge));
    // Back to nothing to do after a filled bar.
    gauge.setRange(0, 0);
    gauge.setValue(0);
    EXPECT_TRUE(testsupport::LooksEmpty(gauge));
  }
}

}  // namespace
}  // namespace widgets
