#pragma once
// The objects that hang on a headless grid: its information (field definitions and bookkeeping),
// the column data, one row object per data row and one cell object per field of a row.
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

#include "interface/Grid.h"

namespace qvjsjk {

enum TGridType { gtBase, gtTree, gtJjb };
enum TJjbType { jtFbfx, jtCs, jtQt, jtQzSp, jtUnknow };
enum TJjbDataType { jdtGcl, jdtNumber, jdtText, jdtCheckBox, jdtButton };
enum TJjbParagraphType {
  paCl, paFy, paJs, paDe, paQd, PaFb, paZj, PaXj, paUser, paNull,
  paDeCs, paQdCs, paPgCs, paHj, paFxQd, paCsQd, paQtQd, paSpQd, paNotXjPg
};

constexpr int kSingleFieldCount = 48;
constexpr int kGroupFieldFirst = 2001;
constexpr int kGroupFieldCount = 14;

struct TCellRec {
  QString FName;
  int FColIndex = -1;
  TJjbDataType FFieldStyle = jdtText;
  int FGroupIndex = 0;
  int FFieldIndex = 0;
  QString FFormula;
};

struct TGroupIndexBuf {
  int Index = 0;
  std::vector<int> Buff;
};

class TJjbGridInfo;

class TBaseGridInfo : public GridObject {
 public:
  explicit TBaseGridInfo(HeadlessGrid* owner) : FOwner(owner) {}
  TBaseGridInfo* AsGridInfo() override { return this; }
  virtual const TJjbGridInfo* AsBillInfo() const { return nullptr; }
  HeadlessGrid* FOwner;
  TGridType FGridType = gtBase;
  int FAuditId = 0;
  int FGridIndex = 0;
  int FZxgcId = 0;
  int FMaxRowNum = -1;
  int FMaxColNum = -1;
  QString FFormName;
  QString FGridName;
  std::vector<TCellRec> FCells;
  QString FContent;
  bool FNeedSave = false;

  // A grid column moved from one index to another; the definitions shown between follow it.
  void ChangeColIndex(int fromIndex, int toIndex);
  void ClearCells() { FCells.clear(); }
};

class TTreeGridInfo : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;
  int FLevel = -1;
  bool FAutoWidth = true;
  void SetLevel(int level);
  void ChangeFixedColWidth();
};

class TJjbRowStruc;

class TJjbGridInfo : public TTreeGridInfo {
 public:
  using TTreeGridInfo::TTreeGridInfo;
  const TJjbGridInfo* AsBillInfo() const override { return this; }
  TJjbType FJjbType = jtFbfx;
  int FDecimal = 2;
  std::vector<int> FJjbSingleFieldIndex;
  std::vector<TGroupIndexBuf> FGroupFieldIndex;
  TJjbRowStruc* FTotalRow = nullptr;
  QString FLastXmCode;
  QString FLastQuotaCode;
  QString FLastQuotaXh;
  int FInputOrder = 0;
  bool FNeedJs = false;
};

struct TColumnRec : public GridObject {
  QString FCaption;
  QString FName;
  int FInnerIndex = 0;
  int FGroupIndex = 0;
  int FFieldIndex = 0;
  int FColumnIndex = -1;
  TJjbDataType FFieldStyle = jdtText;
  int FEditProperty = 0;
  bool FIsPriceFormulaProperty = false;
  QString FFormula;
  bool FLocked = false;
};

// The grid information of one of the three classes, else null.
TBaseGridInfo* GridInfoOf(const HeadlessGrid* grid);
void BuildSingleFieldIndex(HeadlessGrid& grid);
void BuildGroupFieldIndex(HeadlessGrid& grid);
// The position of the field's cell in every row; -1 when the grid has none.
int FindCellColumn(const HeadlessGrid& grid, int fieldIndex, int groupIndex);

class TBaseRowStruc;

class TJjbTextRec {
 public:
  explicit TJjbTextRec(TBaseRowStruc* owner) : FOwner(owner) {}
  virtual ~TJjbTextRec() = default;
  TBaseRowStruc* FOwner;
  QString FName;
  int FGroupIndex = 0;
  TJjbDataType FDataType = jdtText;
  int FColumnIndex = 0;
  int FFieldIndex = 0;
  QString FText;
  QString FNotes;

  void LoadTextValue(const QString& value);
  void LoadNotesValue(const QString& value) { FNotes = value; }
  void SetText(const QString& value);
  void SetNotes(const QString& value) { FNotes = value; }
  // "|"-joined fields; counted texts carry their length in UTF-16 units before them.
  virtual QString SaveToStr() const;
  bool LoadFromStr(const QString& value, bool display);
  void Assign(TJjbTextRec& target) const;
  virtual void Display();

 protected:
  // Where the cell is shown, or false when it is not shown anywhere.
  bool Place(HeadlessGrid*& grid, int& col, int& row) const;
};

class TJjbCheckBoxRec : public TJjbTextRec {
 public:
  using TJjbTextRec::TJjbTextRec;
  QString SaveToStr() const override;
  void Display() override;
};

class TJjbButtonRec : public TJjbTextRec {
 public:
  using TJjbTextRec::TJjbTextRec;
  QString SaveToStr() const override;
  void Display() override;
};

class TJjbGclRec : public TJjbTextRec {
 public:
  using TJjbTextRec::TJjbTextRec;
  double FValue = 0;
  bool FEmpty = true;
  int FDecimal = 2;
  int FUseFormulas = 0;
  QString FFormula;
  QString FFormulas;

  void LoadGclValue(double value, bool empty, int decimals, int useFormulas, const QString& text,
                    const QString& formula, const QString& formulas);
  void SetGclDecimal(int decimals);
  void SetGclValue(double value, bool isEmpty);
  void SetGclFormulas(const QString& formulas, int useFormulas, double value, bool isEmpty);
  QString SaveToStr() const override;
};

class TJjbNumberRec : public TJjbTextRec {
 public:
  using TJjbTextRec::TJjbTextRec;
  double FValue = 0;
  bool FEmpty = true;
  int FDecimal = -1;

  void LoadNumberValue(double value, bool empty, int decimals, const QString& text);
  void SetValue(bool isEmpty, double value);
  QString SaveToStr() const override;
};

// A row's cells live in one block the row owns, so a large grid is made and freed in one
// allocation per row rather than one per cell; a cell put in from outside is freed on its own.
struct CellDeleter {
  bool InBlock = false;
  void operator()(TJjbTextRec* cell) const;
};
using CellPtr = std::unique_ptr<TJjbTextRec, CellDeleter>;

class TBaseRowStruc : public GridObject {
 public:
  explicit TBaseRowStruc(HeadlessGrid* owner);
  TBaseRowStruc* AsRow() override { return this; }
  HeadlessGrid* FOwner;
  int FCurIndex = -1;
  int FParentIndex = -1;
  int FAuditId = -1;
  int FRow = -1;
  QString FContent;

 private:
  struct BlockDeleter {
    void operator()(std::byte* block) const { ::operator delete(block); }
  };
  std::unique_ptr<std::byte, BlockDeleter> cellBlock_;  // freed after the cells in it

 public:
  std::vector<CellPtr> FCells;

  // The cells made afresh from the grid's field definitions; false without grid information.
  bool CopyCells();
  void RefreshCell();
  TJjbTextRec* CellAt(int position) const;
};

class TTreeRowStruc : public TBaseRowStruc {
 public:
  using TBaseRowStruc::TBaseRowStruc;
  TJjbParagraphType FParagraphType = paNull;
  TTreeRowStruc* FParent = nullptr;
  TTreeRowStruc* FSubtotal = nullptr;
  int FLevel = 0;
  bool FExpand = true;
  std::vector<TTreeRowStruc*> FChildren;
  int FCellHeight = 0;

  void SetExpand(bool expand);
  void ChanageNodeState(bool expand) { FExpand = expand; }
  int AddChildren(TTreeRowStruc* child);
  int InsertChildren(int index, TTreeRowStruc* child);
  int DeleteChildren(TTreeRowStruc* child);
  void SortChild();

 private:
  void Hide(TTreeRowStruc* row);
  void Restore(TTreeRowStruc* row);
  void HideLines(TTreeRowStruc* row);
  void RestoreLines(TTreeRowStruc* row);
  void HideSubtree(TTreeRowStruc* x, bool billRow);
  void ShowSubtree(TTreeRowStruc* x, bool billRow);
};

class TJjbRowStruc : public TTreeRowStruc {
 public:
  using TTreeRowStruc::TTreeRowStruc;
  QString FOldBh;
  QString FDBName;
  QString FZyName;
  bool FIsUserDefine = false;
  QString FTmpValue;
  bool FNeedJs = false;
  std::vector<TTreeRowStruc*> FPsfLine;

  void AddPsf(TTreeRowStruc* row);
  int DeletePsf(TTreeRowStruc* row);
  void SortPsf();
};

// The row object of a grid row (the object of column 0).
TBaseRowStruc* RowAt(const HeadlessGrid& grid, int row);

}  // namespace qvjsjk
