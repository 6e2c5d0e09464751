/*
 * Replaces a file through renames inside one folder, with the state kept in three paths and two
 * flags. Prepare fills temp_, Swap turns it into target_ and may leave the former file in aside_,
 * and then one of Commit, Rollback or Release ends the work by setting done_. Without that the
 * destructor rolls back.
 */
#include "app/shell/uAnnexFileSwap.h"

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uLog.h"
#include "platform/sys/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString kRoutine = QStringLiteral("TAnnexFileSwap");

bool Occupied(const QString& path) {
  const QFileInfo info(path);
  // exists() follows a link and is false for a dangling one, so the link itself is tested too.
  return info.exists() || info.isSymLink();
}

// A name beside the target that no annex row uses: hidden, and never a stored name's form.
QString HiddenPath(const QString& folder, const QString& kind) {
  return folder + QStringLiteral("/.~") + QUuid::createUuid().toString(QUuid::WithoutBraces) + kind;
}

}  // namespace

TAnnexFileSwap::TAnnexFileSwap(const QString& folder, const QString& name, const QString& oldName)
    : target_(AnnexChildPath(folder, name)) {
  folder_ = QFileInfo(target_).absolutePath();
  if (oldName.isEmpty()) return;
  // An invalid old name leaves old_ empty: Commit then has no old file to delete, and an occupied
  // target is refused.
  if (!IsSingleAnnexName(oldName)) {
    WriteLog(kRoutine, QStringLiteral("原附件名称无效，不删除：%1").arg(oldName));
    return;
  }
  old_ = AnnexChildPath(folder, oldName);
}

TAnnexFileSwap::~TAnnexFileSwap() {
  if (!done_) Rollback();
}

void TAnnexFileSwap::Prepare(const QString& source) {
  RemoveTemp();
  if (Occupied(target_) && target_ != old_)
    throw AnnexCopyError(QStringLiteral("附件文件已存在：%1").arg(target_));
  if (!QDir().mkpath(folder_)) throw AnnexCopyError(QStringLiteral("无法创建文件夹：%1").arg(folder_));
  temp_ = HiddenPath(folder_, QStringLiteral(".copy"));
  if (const sys::Status copied = sys::CopyFile(source, temp_, false); !copied) {
    RemoveTemp();
    throw AnnexCopyError(copied.Error());
  }
}

void TAnnexFileSwap::Swap() {
  if (temp_.isEmpty() || swapped_) return;
  // Tested again, as the place may have been taken since Prepare.
  if (Occupied(target_)) {
    if (target_ != old_) throw AnnexCopyError(QStringLiteral("附件文件已存在：%1").arg(target_));
    const QString aside = HiddenPath(folder_, QStringLiteral(".old"));
    if (const sys::Status moved = sys::MoveFile(target_, aside); !moved) throw AnnexCopyError(moved.Error());
    aside_ = aside;
  }
  if (const sys::Status moved = sys::MoveFile(temp_, target_); !moved) {
    if (!aside_.isEmpty() && sys::MoveFile(aside_, target_)) aside_.clear();
    throw AnnexCopyError(moved.Error());
  }
  temp_.clear();
  swapped_ = true;
}

void TAnnexFileSwap::Commit() {
  done_ = true;
  RemoveTemp();
  // If "a.pdf" replaces "a.pdf", the old file is in aside_; if "b.pdf" replaces "a.pdf", it still
  // lies at old_. With old_ equal to target_ and nothing aside, the path holds the new copy and is
  // not deleted.
  const QString replaced = !aside_.isEmpty() ? aside_ : (old_ != target_ ? old_ : QString());
  aside_.clear();
  if (replaced.isEmpty() || !QFileInfo(replaced).isFile()) return;  // a folder of that name is no annex file
  if (!QFile::remove(replaced)) WriteLog(kRoutine, QStringLiteral("原附件未能删除：%1").arg(replaced));
}

void TAnnexFileSwap::Rollback() {
  done_ = true;
  RemoveTemp();
  if (!swapped_) return;
  swapped_ = false;
  // The copy goes first, so that the place is free for the file moved back from aside_.
  if (!QFile::remove(target_)) WriteLog(kRoutine, QStringLiteral("附件副本未能删除：%1").arg(target_));
  if (!aside_.isEmpty()) {
    if (const sys::Status back = sys::MoveFile(aside_, target_); !back)
      WriteLog(kRoutine, QStringLiteral("原附件未能移回：%1 -> %2").arg(aside_, target_));
    aside_.clear();
  }
}

void TAnnexFileSwap::Release() {
  done_ = true;
  RemoveTemp();
}

void TAnnexFileSwap::RemoveTemp() {
  if (temp_.isEmpty()) return;
  QFile::remove(temp_);
  temp_.clear();
}
