/*
 * Checks how paths handed in as raw wide or GBK strings are accepted or refused before use. Each
 * path is judged against the kind the caller expects, and a refusal is an empty optional instead
 * of a repaired path.
 */
#include "platform/sys/ExportPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ExportPaths, NullEmptyBrokenTextAndTheWrongKindAreRefused) {
  QTemporaryDir dir;
  const QString folder = dir.path();
  const QString file = dir.filePath(QStringLiteral("p.JSF"));
  // Opening for writing is what creates the file on disk; the table needs it to exist.
  QFile made(file);
  ASSERT_TRUE(made.open(QIODevice::WriteOnly));
  made.close();
  const QString missing = dir.filePath(QStringLiteral("missing"));

  using sys::PathKind;
  const struct {
    QString path;
    PathKind kind;
    bool usable;
  } cases[] = {
      {file, PathKind::File, true},          {missing, PathKind::File, true},
      {folder, PathKind::File, false},       {folder, PathKind::Folder, true},
      {missing, PathKind::Folder, false},    {file, PathKind::Folder, false},
      {folder, PathKind::FolderToMake, true}, {missing, PathKind::FolderToMake, true},
      {file, PathKind::FolderToMake, false},
  };
  // The same verdict must come from the plain check and from both string forms, so the three
  // cannot drift apart. `File` and `FolderToMake` accept a path that does not exist yet, but
  // `Folder` requires it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " as kind " + std::to_string(int(c.kind)));
    EXPECT_EQ(sys::IsPathOfKind(c.path, c.kind), c.usable);
    const std::u16string wide = c.path.toStdU16String();
    EXPECT_EQ(sys::WidePath(wide.c_str(), c.kind).has_value(), c.usable);
    EXPECT_EQ(sys::AnsiPath(c.path.toLatin1().constData(), c.kind).has_value(), c.usable);
  }

  for (PathKind kind : {PathKind::File, PathKind::Folder, PathKind::FolderToMake}) {
    EXPECT_FALSE(sys::AnsiPath(nullptr, kind));
    EXPECT_FALSE(sys::AnsiPath("", kind));
    EXPECT_FALSE(sys::WidePath(nullptr, kind));
    EXPECT_FALSE(sys::WidePath(u"", kind));
  }
  // A lone surrogate, and bytes that are no GBK: "?" would name another file.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  // Refused even as `File`, which otherwise permits a missing name, so the broken character is the
  // reason.
  EXPECT_FALSE(sys::WidePath(lone, PathKind::File));
  EXPECT_FALSE(sys::WideText(lone));
  EXPECT_FALSE(sys::AnsiPath("a\xff.xls", PathKind::File));
  EXPECT_EQ(sys::AnsiPath("\xb9\xa4\xb3\xcc.xls", PathKind::File), QStringLiteral("工程.xls"));
  // Plain text is more lenient than a path: null reads as empty.
  EXPECT_EQ(sys::AnsiText(nullptr), QString());

  // Longer than the system can name: refused, whatever the kind, before anything walks it.
  const QString tooLong = folder + QLatin1Char('/') + QString(33000, QLatin1Char('a'));
  const std::u16string wideLong = tooLong.toStdU16String();
  // `Folder` is left out, as a missing folder is refused anyway and would prove nothing about
  // length.
  for (PathKind kind : {PathKind::File, PathKind::FolderToMake}) {
    EXPECT_FALSE(sys::WidePath(wideLong.c_str(), kind));
    EXPECT_FALSE(sys::AnsiPath(tooLong.toLatin1().constData(), kind));
  }
}

}  // namespace
