#pragma once
// The column template file "FieldHeader": the designed layout of every grid of the module windows,
// by form key and grid name, as JSON (UTF-8 with a byte-order mark, indented). Every window writes
// the entries of its grids when it is created, so the file follows the installed program.
//
// Structure: {"Ver": version, formKey: [{gridName: ["yyyy-MM-dd hh:mm:ss", column, ...]}, ...], ...};
// a column object carries the members of TFieldHeaderItem in the order below (the band members only
// for grids with bands, and those of the band only when the column has one). Readers take missing
// numbers as -1 and missing texts as empty, and skip items that are not column objects.
//
// The file lies in the program's template folder, AppDir + "Data/Moban/". Where that folder cannot
// be written, the program keeps its own copy in the per-user data folder, begun from the installed
// file, and reads that copy from then on.
#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

// One column of a grid layout as the template file and the tables SetgdField and SetgdFieldMoudle
// keep it.
struct TFieldHeaderItem {
  QString GUIDA;
  QString fmName;
  QString gdName;
  QString Name;         // the column's component name
  QString DBFieldName;  // the dataset field it shows
  QString Origin;       // its field's Origin marker
  int IsShow = 0;       // 0 shown, -1 hidden and offered for adding, -2 no longer in the template
  QString SysCaption;   // the program's caption
  QString UseCaption;   // the user's caption; blank shows the program's
  int IsMoving = 0;
  int IsSorting = 0;
  double FieldWidth = 0;
  double FieldHeight = 0;  // header height of the view (0 for tree lists)
  // Grids with bands: the column's place inside its band and the band's index.
  bool Banded = false;
  int FieldColIndex = -1;
  int FieldBandIndex = -1;
  // The column's band, when it has one.
  bool HasBand = false;
  QString BandCaption;
  int BandIndex = -1;
  int BandColIndex = -1;
  int BandHeight = -1;
  int BandFixedKind = -1;  // 0 not fixed, 1 left, 2 right
  int OrderA = -1;

  nlohmann::ordered_json ToJson() const;
  // Missing numbers read as -1 (IsMoving and IsSorting as well), missing texts as empty.
  static TFieldHeaderItem FromJson(const nlohmann::ordered_json& json);
};

// The installed template file: AppDir + "Data/Moban/FieldHeader".
QString InstalledFieldHeaderFileName();
// The file the program writes: the installed one when its folder can be written, else the per-user
// copy.
QString FieldHeaderFileName();
// The file the program reads: the one it writes when that exists, else the installed one.
QString FieldHeaderReadFileName();

// The entry of a grid under the form key in the file the program reads: the first object of the
// form's array that holds the grid. A file that cannot be read is logged.
struct TFieldHeaderEntry {
  enum State {
    Missing,  // no file, or a blank one
    NoEntry,  // the file holds no entry for the form and grid, or cannot be read
    Found,
  };
  State state = Missing;
  std::vector<TFieldHeaderItem> items;
};
TFieldHeaderEntry LoadFieldMoudleJson(const QString& formKey, const QString& gridName);

// Replaces the grid's entry under the form key with the time of writing and the items, keeping the
// rest of the file; a missing, blank or unreadable file is begun anew with "Ver". The file is
// replaced in one step; false (logged) when it could not be written.
bool WriteFieldHeaderEntry(const QString& formKey, const QString& gridName,
                           const std::vector<TFieldHeaderItem>& items);
