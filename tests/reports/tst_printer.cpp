#include "i18n/report_texts.h"
#include "reports/detailreport.h"
#include "reports/printer.h"
#include "reports/reportwindow.h"
#include "reports/totalsreport.h"
#include "support/clerk.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using clerk::Lang;
using clerk::row;

class TstPrinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pageGoesToPdf();
    void seamReplacesThePrinter();
    void withoutAPrinterTheClerkSaysWhere_data();
    void withoutAPrinterTheClerkSaysWhere();
    void pageShowsNoFocusFrame();

private:
    // The documents folder of the program's default printer, kept out of
    // the real home.
    QTemporaryDir m_home;
};

namespace {

QByteArray head(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
}

// The first page of a PDF as pdftoppm draws it.
QImage pageImage(const QString &pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                       pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        files << (f.isDir() ? filesUnder(f.filePath()) : QStringList{f.filePath()});
    return files;
}

} // namespace

void TstPrinter::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    ui::MessageBox::setRecording(true);
}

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

void TstPrinter::withoutAPrinterTheClerkSaysWhere_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("totals"); // else the detail report
    QTest::addColumn<QStringList>("fields"); // name, text, name, text ...
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("chosen"); // else the dialogue is cancelled

    const QStringList april{"txt_month_from", "4", "txt_month_to", "04", "txt_year_from", "2025"};
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, "totals of a month") << l << true << april << "totals-2025-04.pdf" << true;
        row(l, "totals of months") << l << true
                                   << QStringList{"txt_month_from", "01", "txt_month_to", "03", "txt_year_from", "2025"}
                                   << "totals-2025-01-03.pdf" << true;
        row(l, "detail") << l << false
                         << QStringList{"txt_emp_num", "7", "txt_month_from", "4", "txt_year_from", "2025"}
                         << "detail-00007-2025-04.pdf" << true;
        // A field left empty leaves its part of the name out.
        row(l, "detail without number") << l << false << QStringList{"txt_month_from", "4", "txt_year_from", "2025"}
                                        << "detail-2025-04.pdf" << true;
        row(l, "cancelled") << l << true << april << "totals-2025-04.pdf" << false;
    }
}

// Without a printer the program's printer asks where the pages go, offering
// the report and its month as the file's name; it saves them there and says
// where, or, cancelled, writes nothing and says nothing.
void TstPrinter::withoutAPrinterTheClerkSaysWhere()
{
    QFETCH(Lang, lang);
    QFETCH(bool, totals);
    QFETCH(QStringList, fields);
    QFETCH(QString, offered);
    QFETCH(bool, chosen);
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer");

    std::unique_ptr<QWidget> report;
    if (totals)
        report = std::make_unique<reports::TotalsReport>(lang);
    else
        report = std::make_unique<reports::DetailReport>(lang);
    for (int i = 0; i + 1 < fields.size(); i += 2)
        report->findChild<QLineEdit *>(fields[i])->setText(fields[i + 1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("صفحة.pdf"));
    reports::setPrinter(nullptr); // the program's own
    reports::answerSaveFile(chosen ? path : QString());
    ui::MessageBox::clearShown();

    reports::printWindow(report.get(), lang);
    reports::answerSaveFileWithDialog();

    QCOMPARE(reports::offeredSaveFile(), offered);
    // Nothing goes anywhere else.
    QCOMPARE(filesUnder(m_home.path()), QStringList());
    if (!chosen) {
        QCOMPARE(filesUnder(dir.path()), QStringList());
        QCOMPARE(ui::MessageBox::shown(), QStringList());
        return;
    }
    QCOMPARE(filesUnder(dir.path()), QStringList{path});
    QCOMPARE(head(path), QByteArray("%PDF-"));
    QCOMPARE(ui::MessageBox::shown(), QStringList{i18n::report::kNoPrinter.in(lang) + reports::isolated(path)});
}

// A printed page shows the window as it would look without the focus: no
// focus frame around the field that has it. The field keeps the focus.
void TstPrinter::pageShowsNoFocusFrame()
{
    QTemporaryDir dir;
    QWidget window;
    reports::setUpReportWindow(&window, i18n::report::kTotalsName, Lang::English);
    window.resize(500, 250);
    auto *year = new QLineEdit(QStringLiteral("2025"), &window);
    year->setGeometry(120, 40, 160, 32);
    auto *month = new QLineEdit(QStringLiteral("04"), &window);
    month->setGeometry(120, 110, 160, 32);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    year->setFocus(Qt::OtherFocusReason);
    QVERIFY(year->hasFocus());

    const QString focused = dir.filePath(QStringLiteral("focused.pdf"));
    QCOMPARE(reports::PdfPrinter(focused).printPage(&window).outcome, reports::JobEnd::SavedAsPdf);
    QVERIFY(year->hasFocus());
    year->clearFocus();
    QVERIFY(!QApplication::focusWidget());
    const QString unfocused = dir.filePath(QStringLiteral("unfocused.pdf"));
    QCOMPARE(reports::PdfPrinter(unfocused).printPage(&window).outcome, reports::JobEnd::SavedAsPdf);

    const QImage withFocus = pageImage(focused);
    QVERIFY(!withFocus.isNull());
    QVERIFY(withFocus == pageImage(unfocused));
}

QTEST_MAIN(TstPrinter)
#include "tst_printer.moc"
