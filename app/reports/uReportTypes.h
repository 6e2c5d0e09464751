#pragma once
// The report centre's module pages and the small types its parts share.
#include "app/tools/uDefine.h"

#include <QString>
#include <QStringList>

// The four module pages, 1 to 4.
inline constexpr int kReportModuleCount = 4;
struct TReportModule {
  int module;
  QString caption;     // the page's caption
  QString navItem;     // its item in the navigation bar
  QString name;        // the folder's name and the configuration key
  QString code;        // JDZF, JGJS, JLGL, Pool
  QStringList categories;
};
const TReportModule& ReportModule(int module);

// Report kinds (a report row's Level), by module.
inline constexpr int kKindLedger = 14;
