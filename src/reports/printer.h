#pragma once
// Page printing of the report windows goes through one printer. The
// program's printer is the default printer, switched to landscape when it is
// set to portrait; on a machine without a printer the page is written to a
// PDF file and the caller is told where. Tests print to a PDF of their own.

#include <QPainter>
#include <QPrinter>
#include <QString>

#include <memory>

class QWidget;

namespace reports {

class Printer {
public:
    virtual ~Printer() = default;
    // Prints the client area of `window` as one page. Returns the PDF file
    // written instead of printing, or an empty text when it went to a printer.
    virtual QString printPage(QWidget *window) = 0;
};

// Prints on the default printer; without one, writes a PDF into `pdfFolder`.
class DefaultPrinter : public Printer {
public:
    explicit DefaultPrinter(QString pdfFolder);
    QString printPage(QWidget *window) override;

private:
    QString m_folder;
};

// Writes the page into the PDF file at `path`, replacing what it held.
class PdfPrinter : public Printer {
public:
    explicit PdfPrinter(QString path);
    QString printPage(QWidget *window) override;

private:
    QString m_path;
};

// Writes pages into one PDF file, landscape, each page the client area of a
// window as it is shown at the time, scaled to fit.
//
// Every page, printed or saved, leaves out the window's commands (its label
// buttons) and the selection and text cursor of its fields: it shows the
// window's heading, fields, table and page number only.
class PdfDocument {
public:
    explicit PdfDocument(const QString &path);
    // False when the file cannot be written.
    bool addPage(QWidget *window);
    // Ends the file; false when it could not be written whole.
    bool finish();

private:
    QPrinter m_printer;
    QPainter m_painter;
    bool m_failed = false;
};

Printer &printer();
void setPrinter(std::unique_ptr<Printer> p);

} // namespace reports
