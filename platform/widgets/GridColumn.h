#pragma once
// A column of a grid view or tree list. Its Id is the model column it shows, fixed for its life;
// Index is its position among the view's columns, ColIndex its position inside its band. Setting any
// attribute re-lays the view out (once, at EndUpdate, inside BeginUpdate/EndUpdate).
#include "platform/widgets/EditorProperties.h"

#include <QModelIndex>
#include <QString>
#include <functional>

namespace widgets {

class ColumnSet;

class GridColumn {
 public:
  int Id() const { return id_; }
  const QString& Name() const { return name_; }
  int Index() const;
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // The dataset field shown (empty: no field). Changing it re-binds the model's column.
  const QString& FieldName() const { return fieldName_; }
  void SetFieldName(const QString& fieldName);
  int Width() const { return width_; }
  void SetWidth(int width);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int minWidth);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  // The Origin marker of the column's field as designed ("1": hidden but offered to the user, "2":
  // never part of a layout), for the column templates, which are written before the dataset opens.
  const QString& Origin() const { return origin_; }
  void SetOrigin(const QString& origin) { origin_ = origin; }
  // Band of the column (-1: none); in a banded view a column without a valid band goes to band 0.
  int BandIndex() const { return bandIndex_; }
  void SetBandIndex(int bandIndex);
  int ColIndex() const;
  void SetColIndex(int colIndex);
  void SetIndex(int index);
  Qt::Alignment HeaderAlignment() const { return headerAlignment_; }
  void SetHeaderAlignment(Qt::Alignment alignment);
  // Cells of the column may be edited (the view's editing option and the field's read-only flag
  // still apply).
  bool Editing() const { return editing_; }
  void SetEditing(bool editing) { editing_ = editing; }
  bool Sorting() const { return sorting_; }
  void SetSorting(bool sorting) { sorting_ = sorting; }

  // The column's editor, before the per-row hook.
  EditorProperties& Properties() { return properties_; }
  const EditorProperties& Properties() const { return properties_; }
  void SetProperties(const EditorProperties& properties);

  // Text shown for a cell (the model's display text comes in).
  std::function<void(const QModelIndex& index, QString& text)> OnGetDisplayText;
  // Editor of one cell (the column's properties come in).
  std::function<void(const QModelIndex& index, EditorProperties& properties)> OnGetEditProperties;

 private:
  friend class ColumnSet;
  GridColumn(ColumnSet* owner, int id, const QString& name) : owner_(owner), id_(id), name_(name) {}
  void Changed(bool fields = false);

  ColumnSet* owner_;
  int id_;
  QString name_;
  QString caption_;
  QString fieldName_;
  int width_ = 64;
  int minWidth_ = 0;
  bool visible_ = true;
  int tag_ = 0;
  QString origin_;
  int bandIndex_ = -1;
  Qt::Alignment headerAlignment_ = Qt::AlignCenter;
  bool editing_ = true;
  bool sorting_ = true;
  EditorProperties properties_;
};

// Display text hooks the windows use most.
// A number that is zero (or a blank text) shows as an empty cell.
void BlankZeroText(QString& text);
// A non-zero number gets "%" appended; zero or no number shows empty.
void RateText(QString& text);

}  // namespace widgets
