#include "reports/printer.h"

#include "i18n/report_texts.h"
#include "ui/labelbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProxyStyle>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <filesystem>
#include <system_error>

namespace reports {

namespace {

// A style that draws as the widget's own, except that nothing it draws has
// the focus: no focus frame, no focus rectangle.
class UnfocusedStyle : public QProxyStyle {
public:
    explicit UnfocusedStyle(const QStyle *like) : QProxyStyle(QStyleFactory::create(like->name())) {}

    void drawPrimitive(PrimitiveElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        if (e == PE_FrameFocusRect)
            return;
        unfocused(o, [&] { QProxyStyle::drawPrimitive(e, o, p, w); });
    }
    void drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        unfocused(o, [&] { QProxyStyle::drawControl(e, o, p, w); });
    }
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p,
                            const QWidget *w) const override
    {
        unfocused(o, [&] { QProxyStyle::drawComplexControl(c, o, p, w); });
    }

private:
    // Draws with the option's focus state off. The options are the
    // painting widget's own, made for this one drawing: its state goes back
    // as it was all the same.
    template <typename Draw>
    static void unfocused(const QStyleOption *o, Draw draw)
    {
        if (!o || !(o->state & State_HasFocus)) {
            draw();
            return;
        }
        auto *option = const_cast<QStyleOption *>(o);
        option->state &= ~State_HasFocus;
        draw();
        option->state |= State_HasFocus;
    }
};

// The window as a page shows it, while this lives: the window's commands
// (its label buttons) are hidden, no field shows a selection or a text
// cursor (a read-only field draws none), and the widget with the focus keeps
// it but draws no focus frame: taking the focus away would run the leave
// checks of its field. All comes back as it was.
class PageView {
public:
    explicit PageView(QWidget *window)
    {
        QWidget *focused = QApplication::focusWidget();
        if (focused && window->isAncestorOf(focused)) {
            m_focused = focused;
            m_focusedStyle = focused->testAttribute(Qt::WA_SetStyle) ? focused->style() : nullptr;
            m_unfocused = std::make_unique<UnfocusedStyle>(focused->style());
            focused->setStyle(m_unfocused.get());
        }
        for (QWidget *command : window->findChildren<ui::LabelButton *>())
            if (command->isVisible()) {
                command->hide();
                m_hidden << command;
            }
        for (QLineEdit *edit : window->findChildren<QLineEdit *>())
            if (edit->hasFocus() || edit->hasSelectedText()) {
                m_fields.push_back({edit, edit->isReadOnly(), edit->cursorPosition(), edit->selectionStart(),
                                    int(edit->selectedText().size())});
                edit->deselect();
                edit->setReadOnly(true);
            }
    }
    ~PageView()
    {
        for (const Field &f : m_fields) {
            f.edit->setReadOnly(f.readOnly);
            if (f.length == 0)
                f.edit->setCursorPosition(f.cursor);
            else if (f.cursor == f.start)
                f.edit->setSelection(f.start + f.length, -f.length);
            else
                f.edit->setSelection(f.start, f.length);
        }
        for (QWidget *command : m_hidden)
            command->show();
        // Its own style again, or the application's when it had none.
        if (m_focused)
            m_focused->setStyle(m_focusedStyle);
    }
    PageView(const PageView &) = delete;
    PageView &operator=(const PageView &) = delete;

private:
    struct Field {
        QLineEdit *edit;
        bool readOnly;
        int cursor, start, length;
    };
    QList<QWidget *> m_hidden;
    QList<Field> m_fields;
    QPointer<QWidget> m_focused;
    QStyle *m_focusedStyle = nullptr;
    std::unique_ptr<UnfocusedStyle> m_unfocused;
};

// Keeps the widgets it watches from painting, while it lives; they take
// their room as before.
class LeftOut : public QObject {
public:
    bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::Paint; }
};

// The client area scaled to fit the page, keeping its proportions. The
// window is recorded as paint commands first and replayed on the page: drawn
// straight onto a printer, a window is turned into one picture of pixels,
// while replayed commands keep the texts as text (sharp, and searchable in a
// PDF). The pictures of its labels (the emblem) are drawn on the page
// themselves instead: a recording would store each as a new image, encoded
// and written again on every page, where the same picture drawn on every
// page of a PDF is written into it once.
void paint(QPainter &p, QPagedPaintDevice &pr, QWidget *window)
{
    QPicture recorded;
    QList<std::pair<QRect, QPixmap>> pictures;
    {
        const PageView page(window);
        // The labels with a picture are left out of the recording.
        LeftOut leftOut;
        for (QLabel *label : window->findChildren<QLabel *>()) {
            const QPixmap pixmap = label->pixmap();
            if (pixmap.isNull() || !label->isVisibleTo(window))
                continue;
            const Qt::LayoutDirection direction = label->layoutDirection();
            const QRect contents = label->contentsRect().translated(label->mapTo(window, QPoint()));
            pictures.push_back({QStyle::alignedRect(direction, QStyle::visualAlignment(direction, label->alignment()),
                                                    pixmap.deviceIndependentSize().toSize(), contents),
                                pixmap});
            label->installEventFilter(&leftOut);
        }
        // So are the buttons among the fields (the finder's), their room
        // kept: a page shows no command.
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            button->installEventFilter(&leftOut);
        QPainter rec(&recorded);
        window->render(&rec, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    const QRect page = pr.pageLayout().paintRectPixels(pr.logicalDpiX());
    // Replaying scales from the picture's resolution to the printer's.
    const double toPrinterX = double(pr.logicalDpiX()) / recorded.logicalDpiX(),
                 toPrinterY = double(pr.logicalDpiY()) / recorded.logicalDpiY();
    const QSizeF size(window->width() * toPrinterX, window->height() * toPrinterY);
    const double scale = std::min(page.width() / size.width(), page.height() / size.height());
    p.save();
    p.scale(scale, scale);
    p.drawPicture(0, 0, recorded);
    p.scale(toPrinterX, toPrinterY);
    for (const auto &[where, pixmap] : pictures)
        p.drawPixmap(where, pixmap);
    p.restore();
}

// The pages on a printer, switched to landscape when it is set to portrait.
class PrinterPages : public PrintedPages {
public:
    explicit PrinterPages(const QPrinterInfo &info) : m_printer(info, QPrinter::HighResolution), m_pages(m_printer)
    {
        if (m_printer.pageLayout().orientation() == QPageLayout::Portrait)
            m_printer.setPageOrientation(QPageLayout::Landscape);
    }
    bool addPage(QWidget *window) override { return m_pages.addPage(window); }
    bool finish() override { return m_pages.end() && m_printer.printerState() != QPrinter::Error; }

private:
    QPrinter m_printer;
    PagePainter m_pages;
};

// A job on its pages; `pdf` names the file they go to instead of a printer.
class PagesJob : public PrintJob {
public:
    PagesJob(std::unique_ptr<PrintedPages> pages, QString pdf) : m_pages(std::move(pages)), m_pdf(std::move(pdf)) {}
    void addPage(QWidget *window) override { m_pages->addPage(window); }
    JobEnd finish() override
    {
        const bool whole = m_pages->finish();
        if (m_pdf.isEmpty())
            return {};
        if (!whole)
            return {JobEnd::PdfNotSaved, m_pdf, m_pages->reason()};
        return {JobEnd::SavedAsPdf, m_pdf, {}};
    }

private:
    std::unique_ptr<PrintedPages> m_pages;
    QString m_pdf;
};

// A job that takes no pages (its folder not made, its file not chosen); it
// ends as it was told.
class FailedJob : public PrintJob {
public:
    explicit FailedJob(JobEnd end) : m_end(std::move(end)) {}
    void addPage(QWidget *) override {}
    JobEnd finish() override { return m_end; }

private:
    JobEnd m_end;
};

// The PDF file the clerk chooses instead of a printer.
std::unique_ptr<PrintJob> chosenPdf(const JobTicket &ticket)
{
    namespace tx = i18n::report;
    const QString path = chooseSaveFile(ticket.window, tx::kSavePrinted.in(ticket.lang), ticket.pdfName,
                                        tx::kPdfFilter.in(ticket.lang));
    if (path.isEmpty())
        return std::make_unique<FailedJob>(JobEnd{JobEnd::Cancelled, {}, {}});
    return PdfPrinter(path).start(ticket);
}

// A new PDF file in `folder`, made when missing, named by the time of the
// job.
std::unique_ptr<PrintJob> pdfInFolder(const QString &folder, const JobTicket &ticket)
{
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(folder).constData(), made);
    if (made)
        return std::make_unique<FailedJob>(JobEnd{JobEnd::FolderNotMade, folder, qt_error_string(made.value())});
    return PdfPrinter(QDir(folder).filePath(QStringLiteral("varneth-%1.pdf").arg(
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")))))
        .start(ticket);
}

std::unique_ptr<Printer> &current()
{
    static std::unique_ptr<Printer> p;
    return p;
}

} // namespace

JobEnd Printer::printPage(QWidget *window)
{
    const std::unique_ptr<PrintJob> job = start({window, i18n::Lang::English, QStringLiteral("page.pdf")});
    job->addPage(window);
    return job->finish();
}

DefaultPrinter::DefaultPrinter(QString pdfFolder) : m_folder(std::move(pdfFolder)) {}

std::unique_ptr<PrintJob> DefaultPrinter::start(const JobTicket &ticket)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull())
        return std::make_unique<PagesJob>(std::make_unique<PrinterPages>(info), QString());
    return m_folder.isEmpty() ? chosenPdf(ticket) : pdfInFolder(m_folder, ticket);
}

PdfPrinter::PdfPrinter(QString path) : m_path(std::move(path)) {}

std::unique_ptr<PrintJob> PdfPrinter::start(const JobTicket &)
{
    return std::make_unique<PagesJob>(std::make_unique<PdfDocument>(m_path), m_path);
}

bool PagePainter::addPage(QWidget *window)
{
    if (m_failed)
        return false;
    if (!m_painter.isActive()) {
        if (!m_painter.begin(&m_device)) {
            m_failed = true;
            return false;
        }
    } else if (!m_device.newPage()) {
        m_failed = true;
        return false;
    }
    paint(m_painter, m_device, window);
    return true;
}

bool PagePainter::end()
{
    if (m_painter.isActive() && !m_painter.end())
        m_failed = true;
    return !m_failed;
}

PdfDocument::PdfDocument(const QString &path) : m_file(path), m_writer(&m_file), m_pages(m_writer)
{
    m_writer.setPageOrientation(QPageLayout::Landscape);
}

bool PdfDocument::addPage(QWidget *window)
{
    return (m_file.isOpen() || m_file.open(QIODevice::WriteOnly)) && m_pages.addPage(window);
}

bool PdfDocument::finish()
{
    return m_pages.end() && m_file.finish();
}

QString PdfDocument::reason() const
{
    return m_file.reason();
}

Printer &printer()
{
    if (!current())
        current() = std::make_unique<DefaultPrinter>();
    return *current();
}

void setPrinter(std::unique_ptr<Printer> p)
{
    current() = std::move(p);
}

} // namespace reports
