#pragma once
// The main window's side of the module windows in the tests: a tab control with one page per
// module window, on the main-menu page the test names.
#include "app/shell/uModuleForms.h"

#include <QString>
#include <QSize>
#include <QTabWidget>
#include <utility>
#include <vector>

namespace testsupport {

class ModulePageHost : public TModuleFormHost {
 public:
  ModulePageHost(QString menuPage, int menuPageIndex, QSize size = QSize(800, 500))
      : menuPage(std::move(menuPage)), menuPageIndex_(menuPageIndex) {
    tabs.resize(size);
  }
  QWidget* Owner() override { return &tabs; }
  QWidget* AddModulePage(const QString& caption, int& pageIndex) override {
    auto* page = new QWidget;
    pageIndex = tabs.addTab(page, caption);
    page->resize(tabs.size());
    return page;
  }
  void ShowModulePage(int pageIndex) override {
    tabs.setCurrentIndex(pageIndex);
    shownPages.push_back(pageIndex);
  }
  int MainMenuPageIndex() const override { return menuPageIndex_; }
  QString ActiveMenuPage() const override { return menuPage; }

  // Hosts the module windows of a fresh list (the forms registered before), shown.
  void Install() {
    CreateModuleFormList();
    SetModuleFormHost(this);
    tabs.show();
  }
  // Deletes the module windows it hosts and leaves a fresh list without a host.
  void Remove() {
    while (tabs.count() > 0) delete tabs.widget(0);
    SetModuleFormHost(nullptr);
    CreateModuleFormList();
  }

  QTabWidget tabs;
  QString menuPage;
  std::vector<int> shownPages;

 private:
  int menuPageIndex_;
};

}  // namespace testsupport
