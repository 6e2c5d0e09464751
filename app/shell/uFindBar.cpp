#include "app/shell/uFindBar.h"

#include "app/shell/uFind.h"
#include "platform/widgets/BarManager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QWidgetAction>

TFindBar AddFindBar(widgets::BarManager& bars, QToolBar* bar, int category, const TFindBarLook& look) {
  TFindBar parts;
  const auto control = [&](QWidget* w, const char* name, int width, const char* tip) {
    w->setObjectName(QLatin1String(name));
    w->setMinimumWidth(width);
    if (look.tips) w->setToolTip(QString::fromUtf8(tip));
    bars.LinkItem(bar, bars.AddControlItem(QLatin1String(name) + QStringLiteral("Item"), w, category));
  };
  const auto button = [&](const char* name, const QString& caption) {
    QAction* a = bars.AddItem(QLatin1String(name), caption, category);
    bars.LinkItem(bar, a);
    return a;
  };
  parts.combo = new QComboBox(bar);
  control(parts.combo, "BarEdtFindCbb", 80, "查找条件");
  parts.edit = new QLineEdit(bar);
  control(parts.edit, "BarEdtFind", look.editWidth, "查找内容");
  parts.find = button("BarBtnBeginFind", look.findCaption);
  parts.clear = button("BarBtnStopFind", look.clearCaption);
  parts.prev = button("BarBtnLast", QStringLiteral("上一条"));
  parts.next = button("BarBtnNext", QStringLiteral("下一条"));
  return parts;
}

TFind* WireFind(QObject* owner, const TFindBar& bar) {
  auto* find = new TFind(owner);
  find->SetTextCombo(bar.combo);
  find->SetFindEdit(bar.edit);
  find->SetFindButton(bar.find);
  find->SetClearButton(bar.clear);
  find->SetPrevButton(bar.prev);
  find->SetNextButton(bar.next);
  return find;
}
