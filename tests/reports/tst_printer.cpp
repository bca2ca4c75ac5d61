#include "reports/printer.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class TstPrinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageGoesToPdf();
    void seamReplacesThePrinter();
};

namespace {

QByteArray head(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
}

} // namespace

void TstPrinter::pageGoesToPdf()
{
    QTemporaryDir dir;
    QLabel page(QStringLiteral("تقرير اجمالى — Totals Report"));
    page.resize(800, 500);
    const QString path = dir.filePath("page.pdf");
    const reports::JobEnd end = reports::PdfPrinter(path).printPage(&page);
    QCOMPARE(end.outcome, reports::JobEnd::SavedAsPdf);
    QCOMPARE(end.path, path);
    QCOMPARE(head(path), QByteArray("%PDF-"));
    QVERIFY(QFileInfo(path).size() > 1000);
}

void TstPrinter::seamReplacesThePrinter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("seam.pdf");
    reports::setPrinter(std::make_unique<reports::PdfPrinter>(path));
    QLabel page(QStringLiteral("page"));
    QCOMPARE(reports::printer().printPage(&page).path, path);
    QCOMPARE(head(path), QByteArray("%PDF-"));
}

QTEST_MAIN(TstPrinter)
#include "tst_printer.moc"
