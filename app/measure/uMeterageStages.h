#pragma once
// Stages (MeterageAttr) of a measurement node and what follows them: the stage rows of the node's
// items, the running order of MeterageB, and what a stage takes with it when it is renamed or
// deleted. Statements run on the project connection inside the caller's transaction; errors
// propagate.
#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace measure {

// The one running OrderIndex of MeterageB: the next value (incremented atomically), and the reset
// to the largest value stored.
int NextOrderIndex();
void ResetOrderIndex();

// The period number of a new stage: the largest Period of the stages without GUIDE, or 1.
int NewStagePeriod();

// The dates of a stage added after the last listed one (empty: the first stage): from the day
// after its end (today for the first) to one month later. An end date that does not read raises.
void NewStageDates(const QString& lastEnd, QDate& from, QDate& to);

// One stage row per live item (ProID 1) of the node and each stage; the rows of one stage share
// one OrderIndex.
struct TStageRowSource {
  QString guid, name, dateB, dateE;
};
void CreateStageRows(const QString& node, const QList<TStageRowSource>& stages);

// A deleted stage: its detail-quantity files dropped with the lines taken from them, its stage rows
// and lines, its workbook rows and its annexes deleted.
void DeleteStageData(const QString& stage, const QString& jgkBatch, const QString& excelBatch);
// A renamed or re-dated stage: its stage rows take the name and dates, its annexes the name in the
// brackets at the end of their names.
void PropagateStage(const QString& stage, const QString& name, const QString& dateB, const QString& dateE);
// "图纸 [一期].JGK" renamed from the stage "一期" to "二期": the old bracketed name at the end of the
// name without its extension, else the brackets of its last blank-separated word, get the new name.
QString RenamedStageAnnex(const QString& fileName, const QString& oldName, const QString& stageName);

// Writes the edited stage list of a node (a cached-update dataset over MeterageAttr whose filter
// shows the live rows): deleted stored stages take their data with them, changed ones pass their
// name and dates on, new ones get their stage rows; with a changed remark every stage gets it.
// `stages` gets GUIDA=Name of the stages that stay. The dataset's filter is off meanwhile and back
// afterwards; its changes are applied.
void SaveStageList(db::DataSet& list, const QString& node, const QString& remark, bool remarkChanged,
                   QStringList& stages);

}  // namespace measure
