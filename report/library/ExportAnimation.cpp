/*
 * Tries two picture files in turn and plays the first one QMovie can read, or falls back to a busy
 * bar; the choice is made once, in the constructor.
 */
#include "report/library/ExportAnimation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QVBoxLayout>

TExportAnimation::TExportAnimation(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Animate1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
  for (const QString& name : {QStringLiteral("Excel.gif"), QStringLiteral("Excel.png")}) {
    if (!QFileInfo(folder + name).isFile()) continue;
    auto* movie = new QMovie(folder + name, QByteArray(), this);
    // A file can exist and still not be a picture. The rejected movie is deleted at once, as this
    // widget would otherwise own it for life.
    if (!movie->isValid()) {
      delete movie;
      continue;
    }
    movie_ = movie;
    auto* label = new QLabel(this);
    label->setMovie(movie_);
    layout->addWidget(label, 0, Qt::AlignCenter);
    movie_->start();
    return;
  }
  auto* bar = new QProgressBar(this);
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedHeight(12);
  layout->addWidget(bar);
}
