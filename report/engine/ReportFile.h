#pragma once
// The .rpt template file: written and read whole in memory, replaced on disk in one step.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;
class TReportControl;
class TReportLine;

namespace report {

// The version at offset 8; 0 for a file shorter than 12 bytes or one that cannot be read.
int ReadTemplateVersion(const QString& fileName);

// What the designer and the report centre read without loading the template.
struct TemplateHeader {
  int version = 0;
  QString dataSource;
  QString otherDataSource;
  int reportStyle = 0;
  int programIndex = -1;
  QStringList params;  // the stored template parameters (JSON texts)
};
// False for a file that is not a readable current-format template.
bool ReadTemplateHeader(const QByteArray& bytes, TemplateHeader& header);
// The stored template parameters of a template file, one a line. A file of version 7 or below
// (old templates have none; a short or unreadable file counts as one) and a file whose header does
// not read are said in an error box above parent, and give an empty text.
QString ReadTemplateParams(const QString& fileName, QWidget* parent = nullptr);
// The same as a list; false when the file was refused.
bool ReadTemplateParams(const QString& fileName, QStringList& params, QWidget* parent = nullptr);

// The content of a setup block for the control's settings.
QByteArray SetupImage(TReportControl& control);
// The content of a lines block for these lines as they stand: each at its FIndex with its last
// computed rectangle; gutter is taken off every horizontal position.
QByteArray LinesImage(const QList<TReportLine*>& lines, int gutter);

// The current-format image of the control's template (also numbers the written lines): the lines
// given, else those of the editing view or of the style lists.
QByteArray BuildTemplateImage(TReportControl& control, qsizetype* sampleViewOffset = nullptr,
                              const QList<TReportLine*>* lines = nullptr);
// Parses a current-format image into the control; throws FormatError on anything that does not
// fit, leaving the control's lines in an unspecified state for the caller to clear.
void ParseTemplateImage(TReportControl& control, const QByteArray& bytes, int loadMode, int viewIndex);

// An old-format image (versions 1 to 7: GBK magic and texts, no blocks): magic, version and marker.
bool IsOldTemplate(const QByteArray& bytes);
// Parses an old-format image into the control for the editing view or a build, converting its
// texts, fonts and pixel borders; throws FormatError like ParseTemplateImage.
void ParseOldTemplateImage(TReportControl& control, const QByteArray& bytes);

// The eight format parameters as compact JSON texts.
QStringList FormatParams(bool firstPageHeader, bool lastPageFooter, bool besidesLine, bool rowInPage,
                         bool lastPageAllowEmptyLine, bool lastViewTotalLine, const QString& emptyViewValue);

// Reads "GroupIndex"/"ParamTypeIndex" as numbers or numeric strings; false for a text that is
// no JSON object.
bool ApplyFormatParamsLine(TReportControl& control, const QString& json);

}  // namespace report
