#pragma once
// The main window on a fresh installed database with a report window opened
// from its reports menu, the rows a report reads, and the moves a clerk makes
// in a report window: typing into a field, leaving it, clicking a command.

#include "app/mainwindow.h"
#include "data/connection.h"
#include "data/records.h"
#include "reports/printer.h"
#include "support/clerk.h"
#include "support/testdb.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace reporttest {

using clerk::Lang;
using clerk::langRows;
using clerk::row;
using clerk::u;

// A monthly salary record; an invalid value is stored as null.
struct Month {
    QString employee;
    QString month;
    QVariant basic = {};
    QVariant deductions = {};
    QVariant paid = {};
    QVariant tax = {};
    QVariant revenueTotal = {};
    QVariant freeSection = {};
    QVariant profit = {};
    QVariant carried = {};
    QString year = QStringLiteral("2008");
};

class ReportWindow {
public:
    // The main window of the language with the report opened by its label
    // ("lbl_totals_report" or "lbl_detail_report") on the reports menu.
    ReportWindow(Lang lang, const char *reportLabel) : lang(lang)
    {
        db::Connection::app().open(testdb::install(dir.path()));
        main = std::make_unique<app::MainWindow>(lang);
        main->show();
        ok = QTest::qWaitForWindowExposed(main.get());
        click(main->findChild<QWidget *>(QStringLiteral("lbl_Reports")));
        click(main->findChild<QWidget *>(QString::fromLatin1(reportLabel)));
        report = QApplication::activeWindow();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != main.get() && w->isVisible() && w->objectName().startsWith(QLatin1String("frm_")))
                report = w;
        ok = ok && report && report != main.get() && QTest::qWaitForWindowActive(report);
        ui::MessageBox::clearShown();
    }
    ~ReportWindow()
    {
        main.reset();
        db::Connection::app().close();
    }

    db::Connection &db() const { return db::Connection::app(); }
    QString pdfPath(const QString &name) const { return dir.filePath(name); }

    template <typename T = QWidget>
    T *get(const QString &name) const
    {
        T *w = report->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    QString text(const QString &name) const
    {
        QWidget *w = get(name);
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        return static_cast<QLineEdit *>(w)->text();
    }
    bool shown(const QString &name) const { return get(name)->isVisible(); }

    static void click(QWidget *w)
    {
        if (w)
            QTest::mouseClick(w, Qt::LeftButton);
    }
    void click(const QString &name) const { click(get(name)); }

    // Types key by key into the emptied field.
    void type(const QString &name, const QString &typed) const
    {
        QLineEdit *e = get<QLineEdit>(name);
        e->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(e->hasFocus());
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, typed);
    }
    // Leaves the field with the focus by Tab and lets the focus settle.
    static void leave()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(20);
    }
    QWidget *focused() const { return QApplication::focusWidget(); }

    // Rows written with the program's own statements.
    void addEmployee(const QString &number, const QString &name, const QVariant &basic) const
    {
        db::insertEmployee(db(), {number, name, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("14"),
                                  QStringLiteral("11"), basic, QStringLiteral("0"), QStringLiteral("00")});
    }
    void addMonth(const Month &m) const
    {
        db::insertMonth(db(), {m.employee, m.month, m.year, QStringLiteral("0"), m.revenueTotal, m.deductions, m.paid,
                               m.profit, m.carried, m.freeSection, m.tax, m.basic});
    }
    void addItem(db::TypeKind kind, const QString &employee, const QString &month, const QString &code,
                 const QString &amount) const
    {
        db::insertItem(db(), kind, db::monthKey(employee, month, QStringLiteral("2008")), code, amount);
    }

    Lang lang;
    QTemporaryDir dir;
    std::unique_ptr<app::MainWindow> main;
    QWidget *report = nullptr;
    bool ok = false;
};

// A path or a reason inside a message, as the messages keep them in their
// own direction.
inline QString isolated(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

// A message that starts with `start` and gives the reason on a line of its
// own: the words of the system error `error` in the window's language, or
// Qt's own words where `error` is 0.
inline bool saysWhy(const QString &said, const QString &start, int error)
{
    const QString reason = said.mid(start.size() + 1);
    return said.startsWith(start + QLatin1Char('\n')) && reason.size() > 2
           && (error == 0 || reason == isolated(qt_error_string(error)));
}

// The entries of a folder, hidden ones too: what a save leaves there.
inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The text of a PDF file, read back by pdftotext (poppler-utils). Arabic
// comes back in its shaped letter forms inside direction marks: the forms are
// folded to the plain letters and the marks dropped.
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    return text;
}

// pdfinfo's fields of a PDF file ("Pages", "Page size", ...).
inline QString pdfInfo(const QString &path, const QString &field)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return QString();
}

// The words of the window's commands (its label buttons) that the text of a
// page holds as words: none on a printed or saved page.
inline QStringList commandWordsOn(const QWidget *report, const QString &pageText)
{
    QStringList found;
    for (const auto *command : report->findChildren<ui::LabelButton *>())
        for (const QString &word : command->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QRegularExpression whole(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(word)),
                                           QRegularExpression::UseUnicodePropertiesOption);
            if (pageText.contains(whole))
                found << word;
        }
    return found;
}

// The pixels of the first page of a PDF, drawn by pdftoppm, in the selection
// highlight of the field's palette.
inline int highlightPixels(const QString &pdf, const QWidget *field)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-singlefile"), pdf,
                       prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    if (page.isNull())
        return -1;
    QList<QColor> highlights;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        highlights << field->palette().color(g, QPalette::Highlight);
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 && std::abs(a.blue() - b.blue()) < 16;
    };
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            for (const QColor &h : highlights)
                if (near(page.pixelColor(x, y), h)) {
                    ++count;
                    break;
                }
    return count;
}

// Width and height of the first page in points, from pdfinfo's page size.
inline QSizeF pdfPageSize(const QString &path)
{
    const QStringList parts = pdfInfo(path, QStringLiteral("Page size")).split(QLatin1Char(' '));
    return parts.size() >= 3 ? QSizeF(parts[0].toDouble(), parts[2].toDouble()) : QSizeF();
}

} // namespace reporttest
