// The additional types panel's controls in both windows and its catalogue
// grids filled from an installed database.

#include "catalogue/typespanel.h"
#include "data/connection.h"
#include "support/testdb.h"
#include "ui/fields.h"
#include "ui/grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using catalogue::TypesPanel;
using i18n::Lang;

Q_DECLARE_METATYPE(i18n::Lang)

namespace {

// Types a text key by key. QTest spells out ASCII only; other letters
// (Arabic) arrive as key events that carry just their text.
void type(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

QList<int> widths(const ui::Grid *g)
{
    return {g->columnWidthTwips(0), g->columnWidthTwips(1), g->columnWidthTwips(2)};
}

QStringList row(const ui::Grid *g, int r)
{
    return {g->cell(r, 0), g->cell(r, 1), g->cell(r, 2)};
}

QList<QStringList> catalogueRows(const QString &table)
{
    QList<QStringList> rows;
    for (db::Rowset r = db::Connection::app().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
         !r.atEnd(); r.next())
        rows << QStringList{QString::number(rows.size() + 1), r.text(0), r.text(1)};
    return rows;
}

} // namespace

class TstTypesPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void gridLayouts_data();
    void gridLayouts();
    void fillGrid_data();
    void fillGrid();
    void emptyCatalogueKeepsCode_data();
    void emptyCatalogueKeepsCode();
    void nameKeys_data();
    void nameKeys();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstTypesPanel::init()
{
    db::Connection::app().close();
    m_dir = std::make_unique<QTemporaryDir>();
    db::Connection::app().open(testdb::install(m_dir->path()));
}

void TstTypesPanel::cleanup()
{
    db::Connection::app().close();
    m_dir.reset();
}

void TstTypesPanel::controls_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const struct {
        const char *name;
        const char *ar;
        const char *en;
    } rows[] = {
        {"lbl_other_title", "اضافة ايرادات و استقطاعات جديدة", "Additional Types of Revenues and Deductions"},
        {"lbl_other_erad_code", "كود الايراد", "Revenue code"},
        {"lbl_other_erad", " الايراد", "Revenue name"},
        {"Command2", " << اضافة ايراد ", "Add Revenue>>"},
        {"lbl_other_esteqtaa_code", "كود الاستقطاع", " Ded.code"},
        {"lbl_other_esteqtaa", " الاستقطاع", " Ded.name"},
        {"Command4", " << اضافة اعفاء ", "Add Deduction>>"},
    };
    for (const auto &r : rows) {
        QTest::newRow(qPrintable(QStringLiteral("ar %1").arg(QLatin1String(r.name))))
            << Lang::Arabic << QString::fromLatin1(r.name) << QString::fromUtf8(r.ar);
        QTest::newRow(qPrintable(QStringLiteral("en %1").arg(QLatin1String(r.name))))
            << Lang::English << QString::fromLatin1(r.name) << QString::fromUtf8(r.en);
    }
}

void TstTypesPanel::controls()
{
    QFETCH(Lang, lang);
    QFETCH(QString, name);
    QFETCH(QString, text);

    TypesPanel panel(lang);
    QWidget *w = panel.findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    if (auto *b = qobject_cast<QPushButton *>(w))
        QCOMPARE(b->text(), text);
    else
        QCOMPARE(qobject_cast<QLabel *>(w)->text(), text);

    // The next-free-code boxes show and take nothing typed; the names are typed.
    for (const char *code : {"txt_other_erad_code", "txt_other_esteqtaa_code"}) {
        auto *e = panel.findChild<QLineEdit *>(QString::fromLatin1(code));
        QVERIFY(e->isReadOnly());
        QCOMPARE(e->maxLength(), 2);
    }
    for (const char *n : {"txt_other_erad", "txt_other_esteqtaa"})
        QVERIFY(!panel.findChild<QLineEdit *>(QString::fromLatin1(n))->isReadOnly());
}

void TstTypesPanel::gridLayouts_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("ar revenue") << Lang::Arabic << "MSFlexGrid3" << QStringList{"م", " كود الايراد", "مسمى الايراد"};
    QTest::newRow("ar deduction") << Lang::Arabic << "MSFlexGrid4"
                                  << QStringList{"م", " كود الاستقطـــاع", "مسمى الاستقطاع"};
    QTest::newRow("en revenue") << Lang::English << "MSFlexGrid3" << QStringList{"s", "Revenue code", "Revenue name"};
    QTest::newRow("en deduction") << Lang::English << "MSFlexGrid4"
                                  << QStringList{"s", " Deduction code", "Deduction name"};
}

void TstTypesPanel::gridLayouts()
{
    QFETCH(Lang, lang);
    QFETCH(QString, name);
    QFETCH(QStringList, headers);

    TypesPanel panel(lang);
    auto *g = panel.findChild<ui::Grid *>(name);
    QVERIFY(g);
    g->setRowCount(6);
    g->setCell(0, 2, QStringLiteral("x"));
    panel.init_grid();
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(row(g, 0), headers);
    QCOMPARE(widths(g), (QList<int>{500, 1900, 3000}));

    g->setRowCount(4);
    g->setCell(1, 1, QStringLiteral("05"));
    g->setCell(1, 2, QStringLiteral("name"));
    panel.clear_grid();
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(row(g, 0), headers);
    QCOMPARE(row(g, 1), (QStringList{"", "", ""}));
    QCOMPARE(widths(g), (QList<int>{500, 3000, 1900}));
}

void TstTypesPanel::fillGrid_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("revenues");
    QTest::addColumn<QString>("deductions");
    QTest::newRow("arabic") << Lang::Arabic << "eradat" << "esteqaa";
    QTest::newRow("english") << Lang::English << "eradat_eng" << "esteqaa_eng";
}

void TstTypesPanel::fillGrid()
{
    QFETCH(Lang, lang);
    QFETCH(QString, revenues);
    QFETCH(QString, deductions);

    db::Connection &c = db::Connection::app();
    TypesPanel panel(lang);
    auto *revenueGrid = panel.findChild<ui::Grid *>(QStringLiteral("MSFlexGrid3"));
    auto *deductionGrid = panel.findChild<ui::Grid *>(QStringLiteral("MSFlexGrid4"));
    auto *revenueCode = panel.findChild<QLineEdit *>(QStringLiteral("txt_other_erad_code"));
    auto *deductionCode = panel.findChild<QLineEdit *>(QStringLiteral("txt_other_esteqtaa_code"));
    const auto check = [&](const QString &nextRevenue, const QString &nextDeduction, const QList<int> &w) {
        QVERIFY(!c.isOpen()); // the fill ends with the connection closed
        for (const auto &[g, table] : {std::pair{revenueGrid, revenues}, std::pair{deductionGrid, deductions}}) {
            const QList<QStringList> rows = catalogueRows(table);
            QCOMPARE(g->rowCount(), rows.size() + 2);
            for (int r = 0; r < rows.size(); ++r)
                QCOMPARE(row(g, r + 1), rows[r]);
            QCOMPARE(row(g, g->rowCount() - 1), (QStringList{"", "", ""}));
            QCOMPARE(widths(g), w);
        }
        QCOMPARE(revenueCode->text(), nextRevenue);
        QCOMPARE(deductionCode->text(), nextDeduction);
    };

    // As the panel is shown: laid out, then filled.
    panel.init_grid();
    panel.fill_grid();
    check(QStringLiteral("23"), QStringLiteral("09"), {500, 1900, 3000});
    if (QTest::currentTestFailed())
        return;

    // Types added to this language's catalogues past a gap: the next code
    // follows the largest one, not the count. Emptied, then refilled.
    c.execute(QStringLiteral("INSERT INTO %1 VALUES ('30', 'Bonus')").arg(revenues));
    c.execute(QStringLiteral("INSERT INTO %1 VALUES ('14', 'Fees')").arg(deductions));
    panel.clear_grid();
    panel.fill_grid();
    check(QStringLiteral("31"), QStringLiteral("15"), {500, 3000, 1900});
}

void TstTypesPanel::emptyCatalogueKeepsCode_data()
{
    fillGrid_data();
}

void TstTypesPanel::emptyCatalogueKeepsCode()
{
    QFETCH(Lang, lang);
    QFETCH(QString, deductions);

    db::Connection::app().execute(QStringLiteral("DELETE FROM %1").arg(deductions));
    TypesPanel panel(lang);
    auto *deductionCode = panel.findChild<QLineEdit *>(QStringLiteral("txt_other_esteqtaa_code"));
    deductionCode->setText(QStringLiteral("07"));
    panel.init_grid();
    panel.fill_grid();
    QCOMPARE(deductionCode->text(), QStringLiteral("07"));
    QCOMPARE(panel.findChild<ui::Grid *>(QStringLiteral("MSFlexGrid4"))->rowCount(), 2);
    QCOMPARE(panel.findChild<QLineEdit *>(QStringLiteral("txt_other_erad_code"))->text(), QStringLiteral("23"));
}

void TstTypesPanel::nameKeys_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("next");
    QTest::newRow("ar revenue") << Lang::Arabic << "txt_other_erad" << "بدلxإ 5." << "بدل ." << "Command2";
    QTest::newRow("ar deduction") << Lang::Arabic << "txt_other_esteqtaa" << "رسومA" << "رسوم" << "Command4";
    QTest::newRow("en revenue") << Lang::English << "txt_other_erad" << "Car 2allowanceب." << "Car allowance."
                                << "Command2";
    QTest::newRow("en deduction") << Lang::English << "txt_other_esteqtaa" << "Feesع" << "Fees" << "Command4";
}

void TstTypesPanel::nameKeys()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, next);

    QWidget host;
    host.setLayoutDirection(lang == Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
    host.setFixedSize(745, 690); // the work area of the main window
    auto *panel = new TypesPanel(lang, &host);
    (new QVBoxLayout(&host))->addWidget(panel);
    ui::FieldRules rules(&host);
    panel->registerFields(rules);
    rules.setOrder(panel->fieldOrder());
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    auto *edit = panel->findChild<QLineEdit *>(field);
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    type(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), text);
    QCOMPARE(QApplication::focusWidget(), panel->findChild<QWidget *>(next));
}

QTEST_MAIN(TstTypesPanel)
#include "tst_types_panel.moc"
