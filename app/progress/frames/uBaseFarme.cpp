/*
 * Gives data frames their queries, edit marking, load stamps and settings. CreateQuery registers
 * each query in queries_; InitFrame, run once after construction, hooks them all, so a query made
 * later needs its own HookQuery call. From then on edits pass a lock check before they happen and
 * are marked afterwards, unless a TMarkingPause is alive. Each open clears the edit tag and
 * applies field attributes and change tracking anew, as these belong to the fields of that open.
 */
#include "app/progress/frames/uBaseFarme.h"

#include "app/shell/uRowMarks.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DbError.h"
#include "platform/rtl/Gbk.h"

#include <QAction>
#include <QMenu>
#include <QPalette>

namespace {

// Counted over every frame of every class, so that each frame has a name of its own.
int gFrameNumber = 0;

// The frames keep a row held back from saving as what was typed into it.
const TRowMarkRule kFrameMarkRule{false};

}  // namespace

TfmBaseFarme::TfmBaseFarme(QWidget* parent) : QFrame(parent) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kFrameBackground);
  setPalette(pal);
  setFont(FrameStyles().font);

  actEsc = new QAction(QStringLiteral("退出"), this);
  actEsc->setObjectName(QStringLiteral("actEsc"));
  actEsc->setShortcut(QKeySequence(Qt::Key_Escape));
  actReLoad = new QAction(QStringLiteral("重新加载"), this);
  actReLoad->setObjectName(QStringLiteral("actReLoad"));
  actSaveData = new QAction(QStringLiteral("保存数据"), this);
  actSaveData->setObjectName(QStringLiteral("actSaveData"));
  pmNull = new QMenu(this);
  pmNull->setObjectName(QStringLiteral("pmNull"));
  // Made here, so it is the first entry in queries_ and is there for InitFrame to hook.
  qryBase = CreateQuery(QStringLiteral("qryBase"));
  number_ = ++gFrameNumber;
}

TfmBaseFarme::~TfmBaseFarme() {
  // The window goes first, because its handler captures this frame and must not be called during
  // the teardown.
  if (handle_) sys::UnregisterWindow(handle_);
  config_.reset();
  for (db::Query* q : queries_) {
    try {
      // An exception leaving a destructor would end the program, so a failing close is swallowed
      // and the remaining queries are still closed.
      q->Close();
    } catch (...) {
    }
  }
}

// Gives the run-time class, but while this base's constructor runs that is still the base itself.
QString TfmBaseFarme::FrameClassName() const { return QString::fromLatin1(metaObject()->className()); }

bool TfmBaseFarme::RowLocked(const db::DataSet& dataSet) const {
  Q_UNUSED(dataSet);
  return RowsLocked();
}

// The window is registered on first use; 0 means none yet. The class and object names are passed
// at that moment, so the frame should have its name before the first call.
sys::WindowHandle TfmBaseFarme::Handle() {
  if (!handle_)
    handle_ = sys::RegisterWindow(
        this,
        [this](quint32 message, sys::WParam, sys::LParam lParam) -> sys::LResult {
          if (message == WM_MSGINFO) WMMsgInfo(lParam);
          return 0;
        },
        FrameClassName(), objectName());
  return handle_;
}

void TfmBaseFarme::WMMsgInfo(sys::LParam lParam) {
  const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
  DoMsgInfo(event);
}

void TfmBaseFarme::InitFrame() {
  // Named here, where the class is known: the class followed by the frame's running number.
  if (objectName().isEmpty()) setObjectName(FrameClassName() + QString::number(number_));
  HookAllQueries();
}

void TfmBaseFarme::LoadData(TSelfData context) {
  // The same stamp is kept in the frame and, further down, stored under its key. The two differ
  // only once someone renews the stored one, which is the sign to reload.
  FLoadStamp = NowStamp();
  stale_ = false;
  FSelfData = std::move(context);
  if (FFrameKey.isEmpty()) return;  // a frame shown inside a control is reached by no stamp
  TFrameDictionaries* frames = FrameDictionaries();
  if (!frames) return;
  if (!frames->Contracts) frames->Contracts.emplace();
  frames->Contracts->insert(FFrameKey, FSelfData.HTGUID);
  SetFrameStamp(FFrameKey, FLoadStamp);
}

// ---- visibility trace ------------------------------------------------------------------------------

void TfmBaseFarme::TraceVisibility(const char* state) const {
  DebugOutput(QStringLiteral("RunTime：") + FrameClassName() + QStringLiteral(". ") + objectName() +
              QLatin1String(state) + QStringLiteral(" >>>>> ") + NowText() + QStringLiteral("    "));
}

void TfmBaseFarme::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  TraceVisibility(" Showing");
}

void TfmBaseFarme::hideEvent(QHideEvent* event) {
  TraceVisibility(" Hide");
  QFrame::hideEvent(event);
}

// ---- queries ------------------------------------------------------------------------------------------

db::Query* TfmBaseFarme::CreateQuery(const QString& name, int tag) {
  ownedQueries_.push_back(std::make_unique<db::Query>());
  // The queries live on the heap, so these pointers stay valid when the owning vector grows.
  db::Query* q = ownedQueries_.back().get();
  q->SetName(name);
  q->SetTag(tag);
  q->AfterOpen = [this](db::DataSet& d) {
    // Rows just read hold no edits.
    if (d.Tag() > 0) d.SetTag(0);
    AfterQueryOpen(d);
  };
  queries_.push_back(q);
  return q;
}

void TfmBaseFarme::SetFieldAttr(db::DataSet& dataSet, const QString& fieldName, TFieldAttr attr) {
  fieldAttrs_[&dataSet][fieldName] = attr;
  // A closed dataset needs nothing now, since its AfterOpen picks up the stored attribute.
  if (dataSet.Active()) AfterQueryOpen(dataSet);
}

void TfmBaseFarme::AfterQueryOpen(db::DataSet& d) {
  MakeSIDReadOnly(d);
  ApplyFieldAttrs(d, fieldAttrs_.value(&d));
  // Fields are new after every open: so is their change tracking.
  if (tracked_.value(&d)) TrackFieldChanges(d);
}

// Called from the Before handlers, where the exception stops the edit, insert or delete before the
// row changes. The frame's own changes, made under a pause, pass even in a closed period.
void TfmBaseFarme::RefuseLockedEdit(db::DataSet& d) const {
  if (MarkingPaused()) return;
  if (RowLocked(d)) throw db::DbError(QStringLiteral("本期已结束，数据不能修改！"));
}

void TfmBaseFarme::HookQuery(db::Query* q) {
  if (!q) return;
  // Type mapping is set for lookups too, ahead of the tag test, because it concerns reading as
  // well.
  AddDataTypeMapRules(*q);
  if (q->Tag() < 0) return;  // sums and lookups are never written
  q->BeforeEdit = [this](db::DataSet& d) { RefuseLockedEdit(d); };
  q->BeforeInsert = [this](db::DataSet& d) { RefuseLockedEdit(d); };
  q->BeforeDelete = [this](db::DataSet& d) { RefuseLockedEdit(d); };
  q->OnNewRecord = [this](db::DataSet& d) {
    if (!MarkingPaused()) MarkNewRow(d);
  };
  q->AfterEdit = [this](db::DataSet& d) {
    if (!MarkingPaused()) MarkEditedRow(d, kFrameMarkRule);
  };
  // An inserted row thus runs through the same marking as an edited one, with the frames' own
  // rule.
  q->AfterInsert = q->AfterEdit;
  q->AfterPost = [this](db::DataSet& d) {
    if (!MarkingPaused()) MarkChangedDataSet(d);
  };
  // Other queries get no delete handler here, so deleting a row from them does not mark the
  // dataset.
  if (q == qryBase)
    q->AfterDelete = [this](db::DataSet& d) {
      if (!MarkingPaused()) MarkChangedDataSet(d);
    };
  // Remembered for later opens; a query that is already open has missed AfterQueryOpen's tracking
  // and gets it at once.
  tracked_[q] = true;
  if (q->Active()) TrackFieldChanges(*q);
}

void TfmBaseFarme::HookAllQueries() {
  for (db::Query* q : queries_) HookQuery(q);
}

bool TfmBaseFarme::OpenQuery(db::Query* q, const QString& sql, const db::Params& params) {
  if (!q) {
    ShowMessageBox(QStringLiteral("联系开发！"), 1);
    return false;
  }
  if (!PrepareQuery(q)) return false;
  // Closing can touch a pending row and opening fires handlers; neither may count as a user's
  // edit.
  const TMarkingPause pause(*this);
  q->Close();
  q->SetSQL(sql);
  // Parameters of the previous statement must not linger beside those of the new one.
  q->ClearParams();
  for (const auto& [name, value] : params) q->SetParam(name, value);
  q->Open();
  return true;
}

// Differs from OpenQuery in its failures: errors are logged and become false, so a caller that
// ignores the result carries on without the data. On success the cursor is put on the first row.
bool TfmBaseFarme::OpenSQLData(db::Query* q, const QString& sql, const db::Params& params) {
  if (!q || sql.trimmed().isEmpty()) return false;
  try {
    if (!PrepareQuery(q)) return false;
    const TMarkingPause pause(*this);
    q->Close();
    q->SetSQL(sql);
    q->ClearParams();
    for (const auto& [name, value] : params) q->SetParam(name, value);
    q->Open();
    q->First();
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("OpenSQLData 加载时出错！") + QLatin1Char('\r') + ErrorText(e),
             QStringLiteral("出错语句: ") + sql);
    return false;
  }
}

// Runs the same statement with its parameters as they stand; a query never opened or now closed is
// left alone.
void TfmBaseFarme::ReopenQuery(db::Query* q) {
  if (!q || !q->Active() || q->SQL().trimmed().isEmpty()) return;
  const TMarkingPause pause(*this);
  q->Close();
  q->Open();
}

bool TfmBaseFarme::ExecSQL(const QString& sql, const db::Params& params) {
  ExecProjectSQLEx(sql, params);
  // A failure leaves as an exception, so the result is never false.
  return true;
}

// ---- settings ------------------------------------------------------------------------------------------

TfmBaseFarme::TConfig::TConfig(const TfmBaseFarme& frame) : ::TConfig(frame.FrameClassName()) {}

QString TfmBaseFarme::TConfig::ReadFocused(const QString& control, const QString& key) {
  QString value;
  LoadFocused(control, key, value);
  return value;
}

TfmBaseFarme::TConfig* TfmBaseFarme::GetConfig() {
  // Made on first request rather than in the constructor, where FrameClassName would still give
  // the base's name and the settings would land under it.
  if (!config_) config_ = std::make_unique<TConfig>(*this);
  return config_.get();
}

void TfmBaseFarme::SaveFocusedRow(const QString& control, const QString& key, const QString& value) {
  GetConfig()->WriteFocused(control, key, value);
}

QString TfmBaseFarme::EncodeCharCodes(const QString& text) {
  QString codes;
  for (const QChar c : text) {
    const QString back = rtl::FromGbk(rtl::ToGbk(QString(c)));
    // 63 is the code of "?", used when nothing comes back from the conversion. "A中" gives
    // "#65#20013".
    codes += QLatin1Char('#') + QString::number(back.isEmpty() ? 63 : back.at(0).unicode());
  }
  return codes;
}
