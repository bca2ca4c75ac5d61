#pragma once
// Page printing of the report windows goes through one printer, the pages
// of one report run as one job. The program's printer is the default
// printer, switched to landscape when it is set to portrait; on a machine
// without a printer the job is written to one PDF file the clerk chooses and
// the caller is told where, or why it could not be. Tests print to a PDF of
// their own.

#include "i18n/texts.h"
#include "reports/savefile.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <memory>

class QWidget;

namespace reports {

// Pages drawn one after the other on a printer or into a PDF file,
// landscape, each the client area of a window as it is shown at the time,
// scaled to fit.
//
// Every page, printed or saved, leaves out the window's commands (its label
// buttons, and the buttons among its fields, whose room stays) and the
// selection and text cursor of its fields: it shows the window's heading,
// fields, table and page number only.
class PrintedPages {
public:
    virtual ~PrintedPages() = default;
    // False when the page cannot be drawn.
    virtual bool addPage(QWidget *window) = 0;
    // Ends the pages; false when they could not be written whole.
    virtual bool finish() = 0;
    // Why they could not, in the system's words, where it has them.
    virtual QString reason() const { return {}; }
};

// The painting of the pages on a paged device.
class PagePainter {
public:
    explicit PagePainter(QPagedPaintDevice &device) : m_device(device) {}
    bool addPage(QWidget *window);
    // Ends the painting; false when a page or the painting failed.
    bool end();

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
    bool m_failed = false;
};

// The pages into one PDF file. They go into a file of their own beside it,
// which takes the name at finish() when every page is written whole: a
// document that fails or ends without finish() (a save the clerk cancelled)
// leaves no file, and a file of that name as it was.
class PdfDocument : public PrintedPages {
public:
    explicit PdfDocument(const QString &path);
    bool addPage(QWidget *window) override;
    bool finish() override;
    QString reason() const override;

private:
    ReportFile m_file;
    QPdfWriter m_writer;
    // Ends before the writer and the file.
    PagePainter m_pages;
};

// What a job is started for: the window whose pages it prints (the parent
// of a dialogue the printer shows) in its language, and the name a PDF file
// of the pages is offered under.
struct JobTicket {
    QWidget *window = nullptr;
    i18n::Lang lang = i18n::Lang::English;
    QString pdfName;
};

// Where the pages of a job went.
struct JobEnd {
    enum Outcome {
        Printed,
        SavedAsPdf,    // instead of printing, into the PDF file `path`
        PdfNotSaved,   // the PDF file `path` could not be written
        FolderNotMade, // the folder `path` for the PDF file could not be made
        Cancelled,     // the clerk cancelled the choice of the PDF file: nothing printed
    };
    Outcome outcome = Printed;
    QString path;
    // Why not, in the system's words.
    QString reason;
};

// The pages of one report run, printed as one job.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual void addPage(QWidget *window) = 0;
    virtual JobEnd finish() = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    virtual std::unique_ptr<PrintJob> start(const JobTicket &ticket) = 0;
    // One page as a job of its own.
    JobEnd printPage(QWidget *window);
};

// Prints on the default printer. Without one, each job is written into a PDF
// file: the one the clerk chooses in the save dialogue, offered under the
// ticket's name (a cancelled dialogue ends the job with nothing printed);
// or, given `pdfFolder`, a new file in that folder, made when missing,
// without a question.
class DefaultPrinter : public Printer {
public:
    DefaultPrinter() = default;
    explicit DefaultPrinter(QString pdfFolder);
    std::unique_ptr<PrintJob> start(const JobTicket &ticket) override;

private:
    QString m_folder;
};

// Writes each job into the PDF file at `path`, replacing what it held.
class PdfPrinter : public Printer {
public:
    explicit PdfPrinter(QString path);
    std::unique_ptr<PrintJob> start(const JobTicket &ticket) override;

private:
    QString m_path;
};

Printer &printer();
void setPrinter(std::unique_ptr<Printer> p);

} // namespace reports
