#include "app/shell/uMainState.h"

#include <utility>

int UpdateMode = 0;
int SavedAsMark = 0;
int ProjectInfoGroupIndex = 0;
int PendingTaskCount = 0;
QString TitleText;
QString ProjectTitle;
QString ProjectGUID;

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
