/*
 * Takes BIFF streams apart and puts them together again, and carries them into and out of compound
 * files through libgsf. Records splits a stream, a test can change or add records, and JoinRecords
 * writes them back with new sheet positions, since altered bodies move what follows. SharedTexts
 * decodes the text table by itself and FreexlBook opens a file with another library, so that
 * results can be checked without the project's own reader. The functions keep no state between
 * calls.
 */
#pragma once
// Helpers of the workbook tests: the records of a BIFF stream, compound files around a
// hand-made stream, and direct reading through libfreexl.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/xls/Biff.h"

namespace xls::test {

struct Record {
  unsigned type = 0;
  QByteArray data;
  int offset = 0;
};

// Little-endian; the caller makes sure that pos + 1 lies inside the data.
inline unsigned U16(const QByteArray& d, int pos) {
  return static_cast<unsigned char>(d[pos]) | (static_cast<unsigned char>(d[pos + 1]) << 8);
}
inline unsigned U32(const QByteArray& d, int pos) { return U16(d, pos) | (U16(d, pos + 2) << 16); }

inline std::vector<Record> Records(const QByteArray& stream) {
  std::vector<Record> records;
  int pos = 0;
  // Stops when fewer than 4 bytes are left. A record whose body is cut off is still returned, with
  // the bytes there are, because mid() clips at the end.
  while (pos + 4 <= stream.size()) {
    Record r;
    r.type = U16(stream, pos);
    const int length = U16(stream, pos + 2);
    r.offset = pos;
    r.data = stream.mid(pos + 4, length);
    records.push_back(r);
    pos += 4 + length;
  }
  return records;
}

inline std::vector<Record> RecordsOfType(const QByteArray& stream, unsigned type) {
  std::vector<Record> out;
  for (const Record& r : Records(stream))
    if (r.type == type) out.push_back(r);
  return out;
}

// The offset of 0 does no harm: JoinRecords works out positions anew.
inline Record MakeRecord(unsigned type, const QByteArray& data) { return {type, data, 0}; }

// A stream of records again, each BOUNDSHEET pointing at the BOF of its sheet.
inline QByteArray JoinRecords(const std::vector<Record>& records) {
  biff::Stream out;
  std::vector<int> sheetOffsets;
  std::vector<int> bofs;
  for (const Record& r : records) {
    // Noted before the header is written: the position field starts 4 bytes further on.
    if (r.type == 0x0085) sheetOffsets.push_back(out.Size() + 4);
    if (r.type == 0x0809) bofs.push_back(out.Size());
    out.U16(r.type);
    out.U16(r.data.size());
    out.Bytes(r.data);
  }
  // The first BOF belongs to the globals, so sheet i starts at BOF i + 1. This expects sheets in
  // the order of their entries and no embedded charts, whose BOFs would count as well.
  for (size_t i = 0; i < sheetOffsets.size(); ++i) out.PatchU32(sheetOffsets[i], bofs.at(i + 1));
  return out.Take();
}

// A compound file holding the stream under `name` ("Book" for Excel 5.0/95 workbooks).
inline void WriteOle(const QString& path, const QByteArray& stream, const char* name = "Workbook") {
  gsf_init();
  GsfOutput* file = gsf_output_stdio_new(path.toUtf8().constData(), nullptr);
  ASSERT_NE(file, nullptr);
  GsfOutfile* ole = gsf_outfile_msole_new(file);
  GsfOutput* child = gsf_outfile_new_child(ole, name, FALSE);
  ASSERT_TRUE(gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.constData())));
  // The child has to be closed before the compound file, which writes its directory on closing.
  gsf_output_close(child);
  g_object_unref(child);
  gsf_output_close(GSF_OUTPUT(ole));
  g_object_unref(ole);
  g_object_unref(file);
}

// The stream `name` of a compound file, empty when there is none.
inline QByteArray ReadOle(const QString& path, const char* name = "Workbook") {
  gsf_init();
  GsfInput* input = gsf_input_stdio_new(path.toUtf8().constData(), nullptr);
  if (!input) return {};
  GsfInfile* ole = gsf_infile_msole_new(input, nullptr);
  g_object_unref(input);
  if (!ole) return {};
  QByteArray data;
  if (GsfInput* stream = gsf_infile_child_by_name(ole, name)) {
    data.resize(static_cast<qsizetype>(gsf_input_size(stream)));
    if (!gsf_input_read(stream, data.size(), reinterpret_cast<guint8*>(data.data()))) data.clear();
    g_object_unref(stream);
  }
  g_object_unref(ole);
  return data;
}

// The shared texts of a stream, decoded from the SST record and its CONTINUE records.
inline QStringList SharedTexts(const QByteArray& stream) {
  std::vector<QByteArray> parts;
  bool inSst = false;
  for (const Record& r : Records(stream)) {
    if (r.type == 0x00FC) {
      inSst = true;
      // Skips the two 32-bit counts. The parts stay apart because a text that crosses a boundary
      // has an option byte there.
      parts.push_back(r.data.mid(8));
    } else if (inSst && r.type == 0x003C) {
      parts.push_back(r.data);
    } else if (inSst) {
      break;
    }
  }
  QStringList texts;
  size_t part = 0;
  int pos = 0;
  auto byte = [&]() -> unsigned {
    if (pos >= parts[part].size()) {
      ++part;
      pos = 0;
    }
    return static_cast<unsigned char>(parts[part][pos++]);
  };
  while (part < parts.size() && !(part + 1 == parts.size() && pos >= parts[part].size())) {
    if (pos >= parts[part].size()) {
      ++part;
      pos = 0;
      continue;
    }
    const unsigned count = byte() | (byte() << 8);
    // Only the width bit is used, so the table must hold plain texts, without runs or phonetic
    // blocks.
    bool wide = byte() & 1;
    QString text;
    for (unsigned i = 0; i < count; ++i) {
      // Checked only while characters are missing. A text that ends exactly with its part leaves
      // the next part untouched, and the outer loop moves on to it.
      if (pos >= parts[part].size()) {  // a text continues with a fresh option byte
        ++part;
        pos = 0;
        wide = byte() & 1;
      }
      text.append(QChar(wide ? (byte() | (byte() << 8)) : byte()));
    }
    texts.append(text);
  }
  return texts;
}

// A cell read straight through libfreexl, as text.
struct FreexlBook {
  explicit FreexlBook(const QString& path) { rc = freexl_open(path.toUtf8().constData(), &handle); }
  ~FreexlBook() {
    // The handle stays null when opening failed; rc then tells why.
    if (handle) freexl_close(handle);
  }
  unsigned SheetCount() const {
    unsigned n = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &n);
    return n;
  }
  QString SheetName(unsigned i) const {
    const char* name = nullptr;
    freexl_get_worksheet_name(handle, i, &name);
    return QString::fromUtf8(name ? name : "");
  }
  void Select(unsigned i) const { freexl_select_active_worksheet(handle, i); }
  FreeXL_CellValue Cell(unsigned row, unsigned col) const {
    FreeXL_CellValue v{};
    v.type = 0;
    freexl_get_cell_value(handle, row, static_cast<unsigned short>(col), &v);
    return v;
  }
  double Number(unsigned row, unsigned col) const {
    const FreeXL_CellValue v = Cell(row, col);
    // -999 stands for a cell that is neither an integer nor a double, so tests should not use it
    // as a value.
    return v.type == FREEXL_CELL_INT ? v.value.int_value : v.type == FREEXL_CELL_DOUBLE ? v.value.double_value : -999;
  }
  const void* handle = nullptr;
  int rc = -1;
};

}  // namespace xls::test
