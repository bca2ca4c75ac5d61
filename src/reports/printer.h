#pragma once
// Page printing of the report windows goes through one printer, the pages
// of one report run as one job. The program's printer is the default
// printer, switched to landscape when it is set to portrait; on a machine
// without a printer the job is written to one PDF file and the caller is told
// where. Tests print to a PDF of their own.

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <memory>

class QWidget;

namespace reports {

// Pages drawn one after the other on a printer, landscape, each the client
// area of a window as it is shown at the time, scaled to fit.
//
// Every page, printed or saved, leaves out the window's commands (its label
// buttons) and the selection and text cursor of its fields: it shows the
// window's heading, fields, table and page number only.
class PrintedPages {
public:
    // On the printer `info`, switched to landscape when it is set to
    // portrait.
    explicit PrintedPages(const QPrinterInfo &info);
    virtual ~PrintedPages() = default;
    // False when the page cannot be drawn.
    bool addPage(QWidget *window);
    // Ends the pages; false when they could not be written whole.
    bool finish();

protected:
    // Into the PDF file at `path`, replacing what it held.
    explicit PrintedPages(const QString &path);

private:
    QPrinter m_printer;
    QPainter m_painter;
    bool m_failed = false;
};

// The pages into one PDF file.
class PdfDocument : public PrintedPages {
public:
    explicit PdfDocument(const QString &path) : PrintedPages(path) {}
};

// The pages of one report run, printed as one job.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual void addPage(QWidget *window) = 0;
    // Ends the job. Returns the PDF file written instead of printing, or an
    // empty text when it went to a printer.
    virtual QString finish() = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    virtual std::unique_ptr<PrintJob> start() = 0;
    // One page as a job of its own; returns as PrintJob::finish().
    QString printPage(QWidget *window);
};

// Prints on the default printer; without one, each job is written into a new
// PDF file in `pdfFolder`.
class DefaultPrinter : public Printer {
public:
    explicit DefaultPrinter(QString pdfFolder);
    std::unique_ptr<PrintJob> start() override;

private:
    QString m_folder;
};

// Writes each job into the PDF file at `path`, replacing what it held.
class PdfPrinter : public Printer {
public:
    explicit PdfPrinter(QString path);
    std::unique_ptr<PrintJob> start() override;

private:
    QString m_path;
};

Printer &printer();
void setPrinter(std::unique_ptr<Printer> p);

} // namespace reports
