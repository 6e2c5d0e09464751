#pragma once
// The printers of the system behind an interface that tests replace: whether one is installed,
// the current printer ready for a job, and the paper sizes it offers.
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

class QPrinter;

namespace paint {

// A paper size of a printer in tenths of a millimetre, portrait.
struct PaperSize {
  int width = 0;
  int height = 0;
};

// A paper of a printer: its name (at most 64 characters), its code (the Windows paper code of
// QPageSize::windowsId, 0 for none) and its portrait size in tenths of a millimetre.
struct Paper {
  QString name;
  int code = 0;
  int width = 0;
  int height = 0;
};

// No printer, or none that can take a job.
class PrinterError : public std::runtime_error {
 public:
  explicit PrinterError(const QString& text, const QString& caption = QStringLiteral("警告"))
      : std::runtime_error(text.toStdString()), text_(text), caption_(caption) {}
  const QString& Text() const { return text_; }
  const QString& Caption() const { return caption_; }

 private:
  QString text_;
  QString caption_;
};

class PrinterInterface {
 public:
  virtual ~PrinterInterface() = default;
  // True when a default printer exists.
  virtual bool Installed() const = 0;
  // The current printer at its own resolution; null when none can be opened.
  virtual std::shared_ptr<QPrinter> Open() = 0;
  // The sizes the printer offers; empty when they cannot be read.
  virtual QList<PaperSize> PaperSizes(const QPrinter& printer) const = 0;
  // The papers the printer offers, in its order; empty when they cannot be read. By default the
  // sizes without names or codes.
  virtual QList<Paper> Papers(const QPrinter& printer) const;
  // True when the printer is set to landscape.
  virtual bool DefaultLandscape(const QPrinter& printer) const;
};

// The installed interface (the system's printers unless a test installed its own).
PrinterInterface& Printers();
// Installs an interface (null: the system's) and returns the previous one.
std::shared_ptr<PrinterInterface> InstallPrinters(std::shared_ptr<PrinterInterface> printers);

}  // namespace paint
