// The additional types panel's controls in both windows and its catalogue
// grids filled from an installed database.

#include "catalogue/typespanel.h"
#include "data/catalogues.h"
#include "data/connection.h"
#include "support/testdb.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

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

// Lets a language be a column of test data, which is stored in a QVariant.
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
        // The key code is 0, so a field can recognise the letter by the event's text alone. The
        // events live on the stack because sendEvent() delivers them at once and takes no
        // ownership.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Tells which layout is in force: init_grid() leaves 500, 1900, 3000 and clear_grid() leaves 500,
// 3000, 1900.
QList<int> widths(const ui::Grid *g)
{
    return {g->columnWidthTwips(0), g->columnWidthTwips(1), g->columnWidthTwips(2)};
}

// Row 0 is the heading, so the first type is in row 1.
QStringList row(const ui::Grid *g, int r)
{
    return {g->cell(r, 0), g->cell(r, 1), g->cell(r, 2)};
}

// The rows a filled grid should show, built from the table itself: a running number, the code and
// the name. The number is taken before the row is appended, so the first one is 1.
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
    void emptyCatalogueOffersFirstFreeCode_data();
    void emptyCatalogueOffersFirstFreeCode();
    void addType_data();
    void addType();
    void addTypeWithoutName_data();
    void addTypeWithoutName();
    void addTypeWithNoCodeLeft_data();
    void addTypeWithNoCodeLeft();
    void gridClick_data();
    void gridClick();
    void nameKeys_data();
    void nameKeys();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// All the tests share the application's one connection, so it is closed before it is pointed at
// this row's own new database.
void TstTypesPanel::init()
{
    db::Connection::app().close();
    m_dir = std::make_unique<QTemporaryDir>();
    db::Connection::app().open(testdb::install(m_dir->path()));
}

// The connection is closed while the folder holding its file still exists.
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
    // Both languages sit side by side, and the loop below turns each entry into two test rows, "ar
    // ..." and "en ...". Blanks at the ends of a caption belong to it and are compared too.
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
    // Controls are found by object name, so renaming one in the panel breaks these tests and not
    // the build.
    QWidget *w = panel.findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    if (auto *b = qobject_cast<QPushButton *>(w))
        QCOMPARE(b->text(), text);
    else
        QCOMPARE(qobject_cast<QLabel *>(w)->text(), text);

    // The next-free-code boxes show and take nothing typed; the names are typed.
    for (const char *code : {"txt_other_erad_code", "txt_other_esteqtaa_code"}) {
        // Codes are two characters wide, which is why there is nothing to offer after 99.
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

// The grid is spoiled before each call, so that the checks show what init_grid() and clear_grid()
// restore and not what the constructor happened to leave.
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

    // Spoiled again, this time with a type in row 1, since clear_grid() must also blank the first
    // row below the heading.
    g->setRowCount(4);
    g->setCell(1, 1, QStringLiteral("05"));
    g->setCell(1, 2, QStringLiteral("name"));
    panel.clear_grid();
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(row(g, 0), headers);
    QCOMPARE(row(g, 1), (QStringList{"", "", ""}));
    // Columns 1 and 2 have changed widths with each other compared to init_grid(). Later tests use
    // this to see that a grid was emptied before it was filled.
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

// Fills the grids twice, first as installed and then after a type was added to each catalogue, and
// compares them with the tables both times.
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
    // A failed check inside the lambda leaves only the lambda, so the test must ask for the
    // failure itself after the first call.
    const auto check = [&](const QString &nextRevenue, const QString &nextDeduction, const QList<int> &w) {
        QVERIFY(testdb::released(c)); // the fill ends with the connection closed
        for (const auto &[g, table] : {std::pair{revenueGrid, revenues}, std::pair{deductionGrid, deductions}}) {
            // Read only after the check for a closed connection, as this query uses that same
            // connection.
            const QList<QStringList> rows = catalogueRows(table);
            // One row for the heading and one empty row at the end: three types make a grid of
            // five rows.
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
    // Filling keeps the column widths set before it, so the expected widths are those of
    // init_grid() here and of clear_grid() in the second round.
    panel.fill_grid();
    check(QStringLiteral("23"), QStringLiteral("09"), {500, 1900, 3000});
    // Without this return the second round would run on after a failure and bury its cause.
    if (QTest::currentTestFailed())
        return;

    // Types added to this language's catalogues past a gap: the next code
    // follows the largest one, not the count. Emptied, then refilled.
    c.execute(QStringLiteral("INSERT INTO %1 VALUES ('30', 'Bonus')").arg(revenues));
    // With 14 as the largest code the next is 15, though 09 to 13 are unused; likewise 30 leads to
    // 31 among the revenues.
    c.execute(QStringLiteral("INSERT INTO %1 VALUES ('14', 'Fees')").arg(deductions));
    panel.clear_grid();
    panel.fill_grid();
    check(QStringLiteral("31"), QStringLiteral("15"), {500, 3000, 1900});
}

void TstTypesPanel::emptyCatalogueOffersFirstFreeCode_data()
{
    // The same languages and tables serve here, so the rows are shared and a change to them
    // reaches both tests.
    fillGrid_data();
}

// With no row in the window's catalogue, the first code offered is the one
// after the codes with a fixed role: a new type never becomes basic pay or
// an insurance deduction by chance.
void TstTypesPanel::emptyCatalogueOffersFirstFreeCode()
{
    QFETCH(Lang, lang);
    QFETCH(QString, revenues);
    QFETCH(QString, deductions);

    // Only this language's two tables are emptied, and before the panel is filled, since filling
    // is what works out the next code.
    db::Connection::app().execute(QStringLiteral("DELETE FROM %1").arg(deductions));
    db::Connection::app().execute(QStringLiteral("DELETE FROM %1").arg(revenues));
    TypesPanel panel(lang);
    panel.init_grid();
    panel.fill_grid();
    // The fixed roles thus end at 07 for deductions and 22 for revenues. As installed, the
    // deductions offer 09, so only the empty table brings out 08.
    QCOMPARE(panel.findChild<QLineEdit *>(QStringLiteral("txt_other_esteqtaa_code"))->text(), QStringLiteral("08"));
    QCOMPARE(panel.findChild<QLineEdit *>(QStringLiteral("txt_other_erad_code"))->text(), QStringLiteral("23"));
    // Heading and trailing empty row remain even with no type to list.
    QCOMPARE(panel.findChild<ui::Grid *>(QStringLiteral("MSFlexGrid4"))->rowCount(), 2);
}

namespace {

// The panel in a window the size of the main window's work area, shown and
// laid out, as the Other entry shows it.
struct ShownPanel {
    explicit ShownPanel(Lang lang)
    {
        // Set on the host, from which the panel inherits its direction, as it does not set one
        // here.
        host.setLayoutDirection(lang == Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
        host.setFixedSize(745, 690);
        // The host is the parent and deletes the panel, so the struct needs no destructor.
        panel = new TypesPanel(lang, &host);
        (new QVBoxLayout(&host))->addWidget(panel);
        host.show();
        panel->init_grid();
        panel->fill_grid();
        // Recording is cleared last, so that shown() holds only what the test itself brings about.
        ui::MessageBox::setRecording(true);
        ui::MessageBox::clearShown();
    }
    // Gives null when no child has both this name and this type; the callers use the result
    // unchecked.
    template <class T> T *find(const QString &name) const { return panel->findChild<T *>(name); }
    QWidget host;
    TypesPanel *panel = nullptr;
};

// A real click on column 1 of a grid row.
void clickRow(ui::Grid *g, int row)
{
    // visualRect() answers in the coordinates of the viewport, and that is also the widget that
    // receives a view's mouse events, so the click goes there. The row is not scrolled into view
    // first.
    const QRect cell = g->visualRect(g->model()->index(row, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// One "code=name" string for each type in order of code, so that a whole catalogue can be compared
// before and after an action.
QStringList codes(const QString &table)
{
    QStringList list;
    for (db::Rowset r = db::Connection::app().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
         !r.atEnd(); r.next())
        list << r.text(0) + QLatin1Char('=') + r.text(1);
    return list;
}

} // namespace

void TstTypesPanel::addType_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("table");
    // The table of the same kind in the other language, which must stay untouched.
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("next");
    QTest::newRow("ar revenue") << Lang::Arabic << true << "بدل سفر" << "eradat" << "eradat_eng" << "23" << "24";
    QTest::newRow("ar deduction, blanks around") << Lang::Arabic << false << "  رسوم نقابة " << "esteqaa"
                                                 << "esteqaa_eng" << "09" << "10";
    QTest::newRow("en revenue, blanks around") << Lang::English << true << "  Car allowance  " << "eradat_eng"
                                               << "eradat" << "23" << "24";
    QTest::newRow("en deduction") << Lang::English << false << "Union fee" << "esteqaa_eng" << "esteqaa" << "09"
                                  << "10";
}

// The new type is stored in the catalogue of the window's language only,
// trimmed, under the offered code; the grid lists it and the next code
// follows.
void TstTypesPanel::addType()
{
    QFETCH(Lang, lang);
    QFETCH(bool, revenue);
    QFETCH(QString, typed);
    QFETCH(QString, table);
    QFETCH(QString, twin);
    QFETCH(QString, code);
    QFETCH(QString, next);

    // Both tables are recorded before the panel exists, so that anything the panel wrote by merely
    // opening would show up as well.
    const QStringList twinBefore = codes(twin);
    const QStringList before = codes(table);
    ShownPanel p(lang);
    auto *name = p.find<QLineEdit>(QString::fromLatin1(revenue ? "txt_other_erad" : "txt_other_esteqtaa"));
    auto *box = p.find<QLineEdit>(QString::fromLatin1(revenue ? "txt_other_erad_code" : "txt_other_esteqtaa_code"));
    auto *grid = p.find<ui::Grid>(QString::fromLatin1(revenue ? "MSFlexGrid3" : "MSFlexGrid4"));
    QCOMPARE(box->text(), code);

    // setText() goes around the key rules, which nameKeys() tests, and can put blanks at the ends.
    name->setText(typed);
    QTest::mouseClick(p.find<QPushButton>(QString::fromLatin1(revenue ? "Command2" : "Command4")), Qt::LeftButton);
    QVERIFY(testdb::released(db::Connection::app())); // the refill closes it

    QCOMPARE(ui::MessageBox::shown(), QStringList());
    const QString stored = typed.trimmed();
    // Appending the new type to the old list is right only because its code is the largest and
    // therefore sorts last.
    QCOMPARE(codes(table), before + QStringList{code + QLatin1Char('=') + stored});
    QCOMPARE(codes(twin), twinBefore);
    // Heading, new type and trailing empty row make three more than the old count: 8 types before
    // would give 11 rows, with the new one in row 9.
    QCOMPARE(grid->rowCount(), before.size() + 3);
    QCOMPARE(row(grid, before.size() + 1), (QStringList{QString::number(before.size() + 1), code, stored}));
    QCOMPARE(widths(grid), (QList<int>{500, 3000, 1900})); // refilled after emptying
    QCOMPARE(box->text(), next);
    // The field is emptied after a successful Add, ready for the next name.
    QCOMPARE(name->text(), QString());
}

void TstTypesPanel::addTypeWithoutName_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString arRevenue = QStringLiteral("من فضلك يجب ادخال مسمى الايراد");
    const QString arDeduction = QStringLiteral("من فضلك يجب ادخال مسمى الاستقطاع");
    QTest::newRow("ar revenue") << Lang::Arabic << true << "" << arRevenue;
    QTest::newRow("ar deduction") << Lang::Arabic << false << "" << arDeduction;
    QTest::newRow("en revenue") << Lang::English << true << "" << "Please enter the Revenue name";
    QTest::newRow("en deduction") << Lang::English << false << "" << "Please enter the Deduction name";
    // Blanks alone would be stored as a nameless type.
    QTest::newRow("ar revenue, blanks only") << Lang::Arabic << true << "   " << arRevenue;
    QTest::newRow("en deduction, blanks only") << Lang::English << false << "  " << "Please enter the Deduction name";
}

// A missing name brings exactly one message, puts the focus back into the name field and stores
// nothing.
void TstTypesPanel::addTypeWithoutName()
{
    QFETCH(Lang, lang);
    QFETCH(bool, revenue);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    // The table is looked up by kind and language, so the data rows need not name it.
    const QString table = db::catalogueTable(revenue ? db::TypeKind::Revenue : db::TypeKind::Deduction,
                                             lang == Lang::English);
    const QStringList before = codes(table);
    ShownPanel p(lang);
    p.host.activateWindow();
    // focusWidget() is null unless a window of the application is active, so the focus check below
    // needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(&p.host));
    auto *name = p.find<QLineEdit>(QString::fromLatin1(revenue ? "txt_other_erad" : "txt_other_esteqtaa"));
    name->setText(typed);
    QTest::mouseClick(p.find<QPushButton>(QString::fromLatin1(revenue ? "Command2" : "Command4")), Qt::LeftButton);

    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    // The click went to the button, so the focus is in the field only if the panel put it there.
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(codes(table), before);
}

void TstTypesPanel::addTypeWithNoCodeLeft_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("message");
    QTest::newRow("ar revenue") << Lang::Arabic << true << "لا يوجد كود ايراد متاح، جميع الاكواد حتى 99 مستخدمة";
    QTest::newRow("ar deduction") << Lang::Arabic << false
                                  << "لا يوجد كود استقطاع متاح، جميع الاكواد حتى 99 مستخدمة";
    QTest::newRow("en revenue") << Lang::English << true << "No revenue code is free: every code up to 99 is in use";
    QTest::newRow("en deduction") << Lang::English << false
                                  << "No deduction code is free: every code up to 99 is in use";
}

// The code after 99 has three digits: no code is offered, and Add says so
// and stores nothing.
void TstTypesPanel::addTypeWithNoCodeLeft()
{
    QFETCH(Lang, lang);
    QFETCH(bool, revenue);
    QFETCH(QString, message);

    const QString table = db::catalogueTable(revenue ? db::TypeKind::Revenue : db::TypeKind::Deduction,
                                             lang == Lang::English);
    // Inserted before the panel is built, because its first fill decides the offered code. One row
    // is enough, since the next code follows the largest: 99 + 1 = 100 no longer fits two digits.
    db::Connection::app().execute(QStringLiteral("INSERT INTO %1 VALUES ('99', 'Last')").arg(table));
    const QStringList before = codes(table);
    ShownPanel p(lang);
    auto *box = p.find<QLineEdit>(QString::fromLatin1(revenue ? "txt_other_erad_code" : "txt_other_esteqtaa_code"));
    auto *name = p.find<QLineEdit>(QString::fromLatin1(revenue ? "txt_other_erad" : "txt_other_esteqtaa"));
    // An empty box is how the panel shows that it has no code to offer.
    QCOMPARE(box->text(), QString());

    name->setText(QStringLiteral("Bonus"));
    QTest::mouseClick(p.find<QPushButton>(QString::fromLatin1(revenue ? "Command2" : "Command4")), Qt::LeftButton);
    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    QCOMPARE(codes(table), before);
    // The typed name stays when nothing was stored, unlike after a successful Add.
    QCOMPARE(name->text(), QStringLiteral("Bonus"));
}

void TstTypesPanel::gridClick_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("grid");
    // Whether the catalogue is emptied first; the test body empties the English deductions only,
    // so a row setting this must use that grid.
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<QString>("message");
    QTest::newRow("ar revenue") << Lang::Arabic << "MSFlexGrid3" << false << "خطأ فى اختيار البيان";
    QTest::newRow("en deduction") << Lang::English << "MSFlexGrid4" << false << "Invalid record";
    QTest::newRow("en empty deduction catalogue") << Lang::English << "MSFlexGrid4" << true << "Invalid record";
}

// Only the trailing empty row (or a grid without types) answers a click.
void TstTypesPanel::gridClick()
{
    QFETCH(Lang, lang);
    QFETCH(QString, grid);
    QFETCH(bool, emptied);
    QFETCH(QString, message);

    if (emptied)
        db::Connection::app().execute(QStringLiteral("DELETE FROM esteqaa_eng"));
    // Built after the deletion, so that the grid is filled from the table as it now is.
    ShownPanel p(lang);
    auto *g = p.find<ui::Grid>(grid);
    const int rows = g->rowCount();
    // With no types the grid has two rows, and rows - 2 would be the heading, so the silent clicks
    // are tried on a filled grid only.
    if (!emptied) {
        clickRow(g, 1);
        // The last type: with 5 types there are 7 rows, the types fill rows 1 to 5 and row 6 is
        // the empty one.
        clickRow(g, rows - 2);
        QCOMPARE(ui::MessageBox::shown(), QStringList());
    }
    clickRow(g, rows - 1);
    // One click gives one message; a grid answering both the press and the release would give two.
    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
}

void TstTypesPanel::nameKeys_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    // What is typed key by key, followed by what the field should hold afterwards and the control
    // that Return should lead to.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("next");
    // The Latin x, the letter إ and the digit 5 are dropped, while the blank and the full stop
    // stay.
    QTest::newRow("ar revenue") << Lang::Arabic << "txt_other_erad" << "بدلxإ 5." << "بدل ." << "Command2";
    QTest::newRow("ar deduction") << Lang::Arabic << "txt_other_esteqtaa" << "رسومA" << "رسوم" << "Command4";
    // Here the digit 2 and the letter b are dropped, and again the blank and the full stop stay.
    QTest::newRow("en revenue") << Lang::English << "txt_other_erad" << "Car 2allowanceب." << "Car allowance."
                                << "Command2";
    QTest::newRow("en deduction") << Lang::English << "txt_other_esteqtaa" << "Feesع" << "Fees" << "Command4";
}

// Builds its own window instead of a ShownPanel, which sets up no field rules; here the rules have
// to act on the keys.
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
    // Declared after the host and so destroyed before it, while the widgets it was given still
    // exist.
    ui::FieldRules rules(&host);
    panel->registerFields(rules);
    // The order comes from the panel itself and decides where Return moves the focus.
    rules.setOrder(panel->fieldOrder());
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    auto *edit = panel->findChild<QLineEdit *>(field);
    edit->setFocus();
    // Keys sent before the field has the focus would test something a user cannot do, so the focus
    // is awaited.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // Sent as single key events, since setText() would bypass the rules under test.
    type(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), text);
    // From the name field Return leads to its own Add button: Command2 for revenues, Command4 for
    // deductions.
    QCOMPARE(QApplication::focusWidget(), panel->findChild<QWidget *>(next));
}

QTEST_MAIN(TstTypesPanel)
#include "tst_types_panel.moc"
