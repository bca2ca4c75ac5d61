#include "reports/printer.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QWidget>

namespace reports {

namespace {

// The client area scaled to fit the page, keeping its proportions.
void paint(QPrinter &pr, QWidget *window)
{
    QPainter p(&pr);
    const QRect page = pr.pageLayout().paintRectPixels(pr.resolution());
    const QSize size = window->size();
    const double scale = std::min(double(page.width()) / size.width(), double(page.height()) / size.height());
    p.scale(scale, scale);
    window->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
}

std::unique_ptr<Printer> &current()
{
    static std::unique_ptr<Printer> p;
    return p;
}

} // namespace

DefaultPrinter::DefaultPrinter(QString pdfFolder) : m_folder(std::move(pdfFolder)) {}

QString DefaultPrinter::printPage(QWidget *window)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        QDir().mkpath(m_folder);
        const QString path = QDir(m_folder).filePath(
            QStringLiteral("varneth-%1.pdf").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
        PdfPrinter(path).printPage(window);
        return path;
    }
    QPrinter pr(info, QPrinter::HighResolution);
    if (pr.pageLayout().orientation() == QPageLayout::Portrait)
        pr.setPageOrientation(QPageLayout::Landscape);
    paint(pr, window);
    return QString();
}

PdfPrinter::PdfPrinter(QString path) : m_path(std::move(path)) {}

QString PdfPrinter::printPage(QWidget *window)
{
    QPrinter pr(QPrinter::HighResolution);
    pr.setOutputFormat(QPrinter::PdfFormat);
    pr.setOutputFileName(m_path);
    pr.setPageOrientation(QPageLayout::Landscape);
    paint(pr, window);
    return m_path;
}

Printer &printer()
{
    if (!current())
        current() = std::make_unique<DefaultPrinter>(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return *current();
}

void setPrinter(std::unique_ptr<Printer> p)
{
    current() = std::move(p);
}

} // namespace reports
