#pragma once
// The base of the data-sheet frames of the frame-based progress-payment and settlement windows: a
// panel-filling view of one sheet that a window (or the frame cache) initialises once, loads for a
// context record, refreshes when it is shown again and asks to save. The base gives every frame
// its queries on the project connection with the rows marked as they are edited, a writer for the
// marked rows of a dataset and one for an unbound tree list, a queue of node expansion states,
// per-frame settings and the load stamp by which a window tells a cached frame to reload.
//
// Writers bind every value. A failed write is logged and shown once; its rows keep their marks
// until the outermost project transaction commits, so a rolled-back save is written again later.
#include "app/progress/frames/uFrameStyles.h"
#include "app/shell/uConfig.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/shell/uRowSaving.h"
#include "app/tools/uDefine.h"
#include "platform/db/Query.h"
#include "platform/sys/WindowMessages.h"

#include <QFrame>
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TFrameTreeList;
class TUndo;

class TfmBaseFarme : public QFrame, public TCachedFrame {
  Q_OBJECT
 public:
  // The frame's settings in FormConfig under the frame's class name.
  class TConfig : public ::TConfig {
   public:
    explicit TConfig(const TfmBaseFarme& frame);
    // ReadValue and WriteValue: exact control and key; a write edits the one row or appends it and
    // is applied at once, and is skipped while no project database is connected.
    void ReadFocused(const QString& control, const QString& key, QString& value) { LoadFocused(control, key, value); }
    QString ReadFocused(const QString& control, const QString& key);
    void WriteFocused(const QString& control, const QString& key, const QString& value) {
      SaveFocused(control, key, value);
    }
  };

  // The component name is the class name followed by a running number over all frames.
  explicit TfmBaseFarme(QWidget* parent = nullptr);
  ~TfmBaseFarme() override;

  // The class name the frame cache keys the frame by.
  virtual QString FrameClassName() const;

  // ---- components ----
  QAction* actEsc;
  QAction* actReLoad;
  QAction* actSaveData;
  // A spare query carrying the marking handlers, deletes included.
  db::Query* qryBase;
  // An empty menu for controls that must show none.
  QMenu* pmNull;

  // ---- fields ----
  TUndo* FUndo = nullptr;  // never made by the base
  TSelfData FSelfData;
  TJDZFSelfData FJDZFSelfData;
  TJGJSSelfData FJGJSSelfData;
  QString FFrameKey;
  QString FLoadStamp;

  // ---- the virtual operations, in their order ----
  virtual void DoMsgInfo(const TMsgInfoEvent& event) { Q_UNUSED(event); }
  virtual void AfterSaveDataSet(db::DataSet& dataSet) { Q_UNUSED(dataSet); }
  virtual void AfterSaveDataSetRow(db::DataSet& dataSet) { Q_UNUSED(dataSet); }
  virtual void AfterSaveTreeList(TFrameTreeList& treeList) { Q_UNUSED(treeList); }
  virtual void AfterSaveTreeListRow(TFrameTreeList& treeList) { Q_UNUSED(treeList); }
  // Once after creation: the queries get their marking handlers. Overriders call it first.
  virtual void InitFrame();
  void SaveData() override {}
  // Stamps the load, keeps the context and records the frame's contract and stamp. Overriders call
  // it first, then open their queries.
  virtual void LoadData(TSelfData context);
  virtual void RefreshData() {}

  // Rows of a closed period: edits are refused and the writers write nothing. False in the base.
  virtual bool RowsLocked() const { return false; }
  // The same for the current row of one dataset (frames over rows of several periods).
  virtual bool RowLocked(const db::DataSet& dataSet) const;

  // Window message 1126 reaches DoMsgInfo with a copy of its event.
  sys::WindowHandle Handle();
  void WMMsgInfo(sys::LParam lParam);

  // ---- queries ----
  // A query of the frame, in creation order; one with a negative tag is never marked.
  db::Query* CreateQuery(const QString& name, int tag = 0);
  const std::vector<db::Query*>& Queries() const { return queries_; }
  // Field attributes (required, not stored, key made on save) kept across reopening.
  void SetFieldAttr(db::DataSet& dataSet, const QString& fieldName, TFieldAttr attr);
  // A missing query: "联系开发！" and false. Database errors reach the caller.
  bool OpenQuery(db::Query* query, const QString& sql, const db::Params& params = {});
  // A blank text: false. An error is logged with the statement and gives false.
  bool OpenSQLData(db::Query* query, const QString& sql, const db::Params& params = {});
  void ReopenQuery(db::Query* query);
  void HookQuery(db::Query* query);
  void HookAllQueries();
  // Errors reach the caller.
  bool ExecSQL(const QString& sql, const db::Params& params = {});

  // ---- writers ----
  // The marked rows of the dataset: changed fields only, inserts (IsDrf 1) and updates by SID
  // (IsDrf 2); a row with a required field blank (text) or 0 or less (integer) is left out.
  // True when the rows are in the database (or nothing was to be written).
  bool ZCSaveDataEx(db::DataSet* dataSet, const QString& tableName, const QStringList& requiredFields);
  bool SaveDataSet(db::DataSet* dataSet, const QString& tableName) { return ZCSaveDataEx(dataSet, tableName, {}); }
  bool CanSaveDataSet(const db::DataSet* dataSet) const;
  // The marked rows of an unbound tree list, by the columns it writes back.
  bool ZCSaveData(TFrameTreeList& treeList, const QString& tableName);

  // ---- node expansion ----
  // The row by SID; one not stored yet ("-1", "0") by its GUIDC. The queue keeps each row's last state.
  void RememberExpand(const QString& sid, int expanded, const QString& guidc);
  // Writes the queue into the table and empties it; on failure it stays queued (false).
  bool SaveExpandState(const QString& tableName);
  struct TExpandEntry {
    QString sid;
    int expanded = 0;
    QString guidc;
    bool BySID() const { return sid != QLatin1String("-1") && sid != QLatin1String("0"); }
  };
  const std::vector<TExpandEntry>& ExpandQueue() const { return expandQueue_; }

  // ---- settings ----
  TConfig* GetConfig();
  void SaveFocusedRow(const QString& control, const QString& key, const QString& value);

  // "#" and the decimal code of each character after it went to GBK and back ("中" "#20013"; a
  // character GBK lacks "#63").
  static QString EncodeCharCodes(const QString& text);

  // ---- reload stamps (the frame cache's tables) ----
  static void SetFrameStamp(const QString& key, const QString& stamp);
  // True when the stamp table holds the key with another stamp than the frame's; the frame's stamp
  // then takes it over.
  static bool LookupKeyValue(const QString& key, QString& frameStamp);
  // Mode 0: the frames of the flags' groups for the context's contract; mode 1: the one frame of the
  // first of the flags 32, 64, 128, 256, 512, 16 for the context's tree node.
  static void MarkFramesStale(const TSelfData& context, int flags, int mode);
  // Every frame made so far, kept or behind another, reads its rows again before it is next used: a
  // window that wrote while they were out of sight may have changed any of them.
  static void MarkAllFramesStale();
  // Whether the frame must read its rows again before it is used: its stamp was renewed, or all
  // frames were marked stale since it was filled. The stamp is taken over, so the answer stays false
  // until the next renewal or load.
  bool ReloadDue();

 protected:
  // The frame's own changes (keys, marks, rows it appends) are no user edits.
  struct TMarkingPause {
    explicit TMarkingPause(TfmBaseFarme& f) : frame(f) { ++frame.markingPaused_; }
    ~TMarkingPause() { --frame.markingPaused_; }
    TfmBaseFarme& frame;
  };
  bool MarkingPaused() const { return markingPaused_ > 0; }

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void TraceVisibility(const char* state) const;
  void AfterQueryOpen(db::DataSet& dataSet);
  void RefuseLockedEdit(db::DataSet& dataSet) const;
  bool BeginSave(bool& owner, const QString& routine, const QString& name);
  bool EndSave(bool owner, int code, const QString& routine, const QString& name, const QString& error);

  int markingPaused_ = 0;
  bool stale_ = false;  // filled before the last MarkAllFramesStale
  int number_ = 0;
  sys::WindowHandle handle_ = 0;
  std::unique_ptr<TConfig> config_;
  std::vector<std::unique_ptr<db::Query>> ownedQueries_;
  std::vector<db::Query*> queries_;
  QHash<db::DataSet*, QHash<QString, TFieldAttr>> fieldAttrs_;
  QHash<db::DataSet*, bool> tracked_;
  std::vector<TExpandEntry> expandQueue_;
};
