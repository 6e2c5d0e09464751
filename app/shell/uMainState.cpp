#include "app/shell/uMainState.h"

#include <utility>

int PendingTaskCount = 0;
QString TitleText;

namespace {

TMainWindowServices& Services() {
  static TMainWindowServices services;
  return services;
}

}  // namespace

TMainWindowServices SetMainWindowServices(TMainWindowServices services) {
  return std::exchange(Services(), std::move(services));
}

const TMainWindowServices& MainWindowServices() { return Services(); }
