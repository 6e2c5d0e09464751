#pragma once
// What the two stage dialogs of the adjustments share: the stage templates and stages of
// FinishWork_RGFTCMB (templates IsType 1, stages IsType 3; UseType 1 labour, 2 material), the
// keys of new stages, the dates of a stage and the rules of the stage editors.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class DataSet;
}

namespace settlement {

inline const QString kStageTable = QStringLiteral("FinishWork_RGFTCMB");
inline constexpr int kTemplateRow = 1;
inline constexpr int kStageRow = 3;
inline constexpr int kLabourUse = 1;
inline constexpr int kMaterialUse = 2;

// The professions of labour stages, by their index (ZYLB; -1 none).
extern const QStringList kStageProfessions;

// The key of a template's n-th stage: the template's key ("00000000" when it has none) followed by
// the number in eight digits.
QString StageDataID(const QString& templateDataID, int number);

// A date as the program writes it (its date format).
QString DateText(const QDate& date);
// The date of a stored or typed text: the program's format first, then the shapes dates are
// typed in ("2024-3-5", "2024/03/05", "2024年3月5日"); invalid when it is none.
QDate DateOfText(const QString& text);
// The text normalised to the program's format; empty when it is no date.
QString NormalizedDateText(const QString& text);
// The date one month after the text's (today's when it is none).
QString MonthAfter(const QString& dateText);
// The end date may follow the start: both read, an unreadable date counting as today.
bool StartsBeforeEnd(const QString& start, const QString& end);

// The text of a field of the current row; empty when the dataset shows none or has no such field.
QString CurrentText(const db::DataSet& d, const char* field);
// Sets a field of the current row: inside an edit already begun (a grid's typed text) as it is,
// otherwise as an edit of its own.
void SetCurrentField(db::DataSet& d, const char* field, const QVariant& value);

// A key typed into a coefficient or share editor holding the text: digits, backspace and one
// decimal point only.
bool CoefficientKeyAccepted(const QString& text, QChar key);

// Whether a row of the stages shown other than the current one has the name, ignoring case.
bool StageNameTaken(const db::DataSet& stages, const QString& name);
// Whether a stage shown has an empty name.
bool HasNamelessStage(const db::DataSet& stages);
// The stages shown without a name taken out of the dataset (a stored row is deleted with them,
// a new one never reaches the table).
void DropNamelessStages(db::DataSet& stages);

}  // namespace settlement
