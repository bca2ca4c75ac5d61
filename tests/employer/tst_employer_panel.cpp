// The employer-level panel's controls in both windows: names, captions, start
// values, the two views, emptying the panel, the item grids, the type pick
// lists from an installed database and the keyboard rules of its fields.

#include "data/calendar.h"
#include "data/connection.h"
#include "employer/employerpanel.h"
#include "support/testdb.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using employer::EmployerPanel;
using i18n::Lang;

// Qt Test stores each data cell by its meta type, so Lang needs one before it can be a column in
// the _data functions and be read back with QFETCH.
Q_DECLARE_METATYPE(i18n::Lang)

namespace {

// Types a text key by key. QTest spells out ASCII only; other letters
// (Arabic) arrive as key events that carry just their text.
void type(QWidget *w, const QString &text)
{
    // One character is sent at a time, because the rules under test accept or drop single letters;
    // setting the whole text at once would go round the key handling.
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        // The key code is 0 and the letter travels as the event's text, which is what a line edit
        // inserts. sendEvent delivers at once and does not take the event over, so events on the
        // stack will do and the field has dealt with one letter before the next is sent.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// The panel in a shown, active window of its language, with the window's
// field rules in the panel's field order.
struct Window {
    // The layout makes the panel a child of host, so the panel goes when the Window does and its
    // raw pointer must not outlive the Window. The fields are registered with the rules first, and
    // the order is set on them after that.
    explicit Window(Lang lang)
    {
        host.setLayoutDirection(lang == Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
        host.setFixedSize(745, 690); // the work area of the main window
        panel = new EmployerPanel(lang, &host);
        auto *l = new QVBoxLayout(&host);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(panel);
        rules = new ui::FieldRules(&host);
        panel->registerFields(*rules);
        rules->setOrder(panel->fieldOrder());
    }
    // Keyboard focus goes to widgets of the active window, so a test that types or checks focus
    // has to get true from here first. False means the window did not become active before the
    // wait ran out.
    bool show()
    {
        host.show();
        host.activateWindow();
        return QTest::qWaitForWindowActive(&host);
    }
    // Looks through the panel's children at any depth for a control with this name that is also a
    // T. A name held by another class therefore counts as a miss: the warning tells which class
    // and name were sought, and the result is null.
    template <class T> T *get(const QString &name) const
    {
        T *w = panel->findChild<T *>(name);
        if (!w)
            qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
        return w;
    }
    QWidget host;
    EmployerPanel *panel = nullptr;
    ui::FieldRules *rules = nullptr;
};

// Serves as the whole data function of a test whose one input is the window's language; its rows
// carry nothing but the Lang column.
void addLangRows()
{
    QTest::addColumn<Lang>("lang");
    QTest::newRow("arabic") << Lang::Arabic;
    QTest::newRow("english") << Lang::English;
}

// The panel's own controls and captions: named children that are not the
// inner parts of Qt's widgets.
QList<QWidget *> namedControls(QWidget *panel)
{
    QList<QWidget *> out;
    // findChildren goes down through the frames and returns hidden widgets too, so the list does
    // not depend on the view shown at the time. Qt gives inner parts such as a scroll area's
    // viewport names that begin with qt_, and these have no place in a rule about the panel's own
    // controls.
    for (QWidget *w : panel->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            out << w;
    return out;
}

} // namespace

// Qt Test calls initTestCase once, then each test once for every row its _data twin adds. Each
// test builds its own panel, so widget state does not pass from row to row; the open connection,
// the message recording and the set year belong to the whole program and stay as initTestCase
// leaves them.
class TstEmployerPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void startState_data();
    void startState();
    void pickLists_data();
    void pickLists();

    void views_data();
    void views();
    void clearDistPanel_data();
    void clearDistPanel();
    void itemGrids_data();
    void itemGrids();
    void fillTypeLists_data();
    void fillTypeLists();
    void fieldKeys_data();
    void fieldKeys();

private:
    // The folder handed to the database install. As a member it lasts through the whole run, and
    // it is deleted together with the test object.
    QTemporaryDir m_dir;
};

void TstEmployerPanel::initTestCase()
{
    db::Connection::app().open(testdb::install(m_dir.path()));
    ui::MessageBox::setRecording(true);
    // The year list ends one year after the current year, so the year is fixed here; otherwise the
    // list pickLists expects would fall behind the real calendar.
    calendar::setCurrentYearForTests(2026);
}

void TstEmployerPanel::startState_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("readOnly");

    // One entry stands for the same control in both windows, so the enabled and read-only states
    // are shared and just the caption differs. Captions are compared exactly, spaces included:
    // "Date " without its last space fails the row.
    const struct {
        const char *name;
        const char *ar;
        const char *en;
        bool enabled;
        bool readOnly;
    } rows[] = {
        {"lbl_dist_title", "المرتبات و ما فى حكمها", "Varneth", true, false},
        {"lbl_dist_date", "التاريخ", "Date ", true, false},
        {"txt_emp_num_dist", "", "", true, false},
        {"txt_emp_name_dist", "", "", true, false},
        {"txt_basic_sal", "00.00", "00.00", true, false},
        {"cmd_save_dist", " << حفظ ", "Save>>", false, false},
        {"lbl_new_dist", "جديد", "New", true, false},
        {"txt_month_exempt_dist", "333.33", "333.33", true, true},
        {"lbl_month_exempt_dist", "ا.ش شهرى", "monthly D.Exmp", true, false},
        {"lbl_emp_num_dist", "رقم الموظف", "Emp Num.", true, false},
        {"lbl_basic_sal", "المرتب الاساسى", "Basic Salary", true, false},
        {"lbl_basic_insurance", " ت.اجتماعية اساسى", "B.S.Insurance ", true, false},
        {"lbl_var_insurance", " ت.اجتماعية متغير", "V.S.Insurance ", true, false},
        {"lbl_sector_type", "نوع القطاع", "Sector Type", true, false},
        {"lbl_irad", " الايراد", "Revenue", true, false},
        {"lbl_irad_amt", "قيمة الايراد", "Revenue amt.", true, false},
        {"txt_irad_amt", "0.00", "0.00", true, false},
        {"cmd_add_irad", " << اضافة ايراد ", "Add Revenue>>", true, false},
        {"cmd_delete_irad", " حذف ايراد >>", "<<Delete Revenue", true, false},
        {"lbl_total_irad", "اجمالى الايرادات", "Total Revenues", true, false},
        {"txt_total_irad", "0.00", "0.00", true, true},
        {"lbl_exemption", "نوع الاعفاء", "Deduction", true, false},
        {"lbl_exepmtion_amt", "قيمة الاعفاء", "Deduction amt.", true, false},
        {"txt_exepmtion_amt", "0.00", "0.00", true, false},
        {"cmd_add_exemption", " << اضافة اعفاء ", "Add Deduction>>", true, false},
        {"cmd_delete_exemption", " حذف اعفاء >>", "<<Delete Deduction", true, false},
        {"lbl_total_exemption", "اجمالى الاعفاءات", "Total Deductions", true, false},
        {"txt_total_exemption", "333.33", "333.33", true, true},
        {"txt_actual_paied", "0.00", "0.00", true, false},
        {"txt_prfit_share", "0.00", "0.00", true, false},
        {"lbl_prfit_share", "حصة ارباح", "profit ", true, false},
        {"lbl_save_dist", "حفظ", "Save", true, false},
        {"lbl_update_dist", "تعديل", "Update", true, false},
        {"lbl_delete_dist", "حذف", "Delete", true, false},
        {"cmd_calculate_tax", "<<حساب الضريبة", "Calculate the Tax ", true, false},
    };
    // Each entry turns into two rows, told apart by the "ar " or "en " before the control's name.
    // The captions are decoded as UTF-8 because of the Arabic, while the control names are plain
    // ASCII.
    for (const auto &r : rows) {
        QTest::newRow(qPrintable(QStringLiteral("ar %1").arg(QLatin1String(r.name))))
            << Lang::Arabic << QString::fromLatin1(r.name) << QString::fromUtf8(r.ar) << r.enabled << r.readOnly;
        QTest::newRow(qPrintable(QStringLiteral("en %1").arg(QLatin1String(r.name))))
            << Lang::English << QString::fromLatin1(r.name) << QString::fromUtf8(r.en) << r.enabled << r.readOnly;
    }
    // The commands whose names differ between the windows.
    QTest::newRow("ar update") << Lang::Arabic << "cmd_update_dist" << " << تعديل " << false << false;
    QTest::newRow("en update") << Lang::English << "cmd_updatedist" << "Update>>" << false << false;
    QTest::newRow("ar print") << Lang::Arabic << "Command5" << "طباعة" << true << false;
    QTest::newRow("en print") << Lang::English << "Command11" << "Print" << true << false;
}

// Finds the control as a plain QWidget and then picks the checks by its real class. A control that
// exists but is of an unexpected class thus ends in the QFAIL with its name, instead of looking as
// if it were missing.
void TstEmployerPanel::startState()
{
    QFETCH(Lang, lang);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, readOnly);

    EmployerPanel panel(lang);
    QWidget *w = panel.findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    // isEnabled takes the parents into account, so a control inside a disabled frame fails here
    // even if it was never disabled itself.
    QCOMPARE(w->isEnabled(), enabled);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        QCOMPARE(e->text(), text);
        // Read-only is compared for text boxes alone; in the rows of commands and captions the
        // false in that column is a filler.
        QCOMPARE(e->isReadOnly(), readOnly);
    } else if (auto *b = qobject_cast<QPushButton *>(w)) {
        QCOMPARE(b->text(), text);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        QCOMPARE(l->text(), text);
        // Four captions work as commands and have to be label buttons. The compare runs both ways:
        // it also fails when a plain caption has become a label button.
        const QSet<QString> labelButtons{"lbl_new_dist", "lbl_save_dist", "lbl_update_dist", "lbl_delete_dist"};
        QCOMPARE(qobject_cast<ui::LabelButton *>(w) != nullptr, labelButtons.contains(name));
    } else {
        QFAIL(qPrintable(name + QStringLiteral(" is no text box, command or caption")));
    }
}

// Lists with the same items in both windows come from the loop; those with translated items have a
// row for each language further down. An empty list is an expectation too: it says the list has no
// items yet on a new panel.
void TstEmployerPanel::pickLists_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");

    const QStringList months{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    // From 2005 to the year after the current one (the clock set to 2026).
    QStringList years;
    // With the year fixed at 2026 this gives 23 items, "2005" to "2027".
    for (int y = 2005; y <= 2027; ++y)
        years << QString::number(y);
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        const bool ar = lang == Lang::Arabic;
        const char *l = ar ? "ar " : "en ";
        QTest::newRow(qPrintable(l + QStringLiteral("month"))) << lang << "cmb_dist_month" << months;
        QTest::newRow(qPrintable(l + QStringLiteral("year"))) << lang << "cmb_dist_year" << years;
        QTest::newRow(qPrintable(l + QStringLiteral("basic"))) << lang << "cmb_basic_insurance"
                                                               << QStringList{"0", "13", "13.5", "14"};
        QTest::newRow(qPrintable(l + QStringLiteral("variable"))) << lang << "cmb_var_insurance"
                                                                  << QStringList{"0", "10", "11"};
        // Filled from the catalogue when the data-entry view is shown.
        QTest::newRow(qPrintable(l + QStringLiteral("revenue"))) << lang << "cmb_irad" << QStringList();
        QTest::newRow(qPrintable(l + QStringLiteral("deduction"))) << lang << "cmb_exemption" << QStringList();
    }
    // In the sector, job and currency lists the number before the dash equals the item's position
    // in both languages, for example "2-يورو" and "2-Euro" at index 2. Changing the order of one
    // language would break that match.
    QTest::newRow("ar sector") << Lang::Arabic << "cmb_sector_type"
                               << QStringList{"0-قطاع عام/حكومى", "1-قطاع خاص", "2-قطاع اعمال عام من غير المساهمين"};
    QTest::newRow("en sector") << Lang::English << "cmb_sector_type"
                               << QStringList{"0-Puplic/governmental", "1-Private",
                                              "2-nonshareholder public business "};
    QTest::newRow("ar job") << Lang::Arabic << "cmb_job_type"
                            << QStringList{"0-عقد", "1-دائم", "2-موسمى", "3-غير المقيمين", "4-غير جهة العمل الاصلى",
                                           "5-غير جهة العمل الاصلي مقيمين", "6-أخرى"};
    QTest::newRow("en job") << Lang::English << "cmb_job_type"
                            << QStringList{"0-Contract", "1-permanent", "2-seasonal", "3-non  resident",
                                           "4-Non Resident Out Sourcing", "5-Resident Out Sourcing", "6-other"};
    QTest::newRow("ar currency") << Lang::Arabic << "cmb_currency_type"
                                 << QStringList{"0-جنيه مصرى", "1-دولار أمريكى", "2-يورو"};
    QTest::newRow("en currency") << Lang::English << "cmb_currency_type"
                                 << QStringList{"0-egp Pound", "1-us Dollar", "2-Euro"};
}

void TstEmployerPanel::pickLists()
{
    QFETCH(Lang, lang);
    QFETCH(QString, name);
    QFETCH(QStringList, items);

    EmployerPanel panel(lang);
    auto *c = panel.findChild<QComboBox *>(name);
    QVERIFY2(c, qPrintable(name));
    // With no free typing, the value of the list can only be one of its items.
    QVERIFY(!c->isEditable());
    QStringList shown;
    for (int i = 0; i < c->count(); ++i)
        shown << c->itemText(i);
    QCOMPARE(shown, items);
    // Qt selects the first item when items are added to an empty combo box, so -1 in a filled list
    // shows that the panel takes the selection away again.
    QCOMPARE(c->currentIndex(), -1);
    // monthList() has to return this very widget, not another list with equal items, so the
    // pointers are compared.
    if (name == QLatin1String("cmb_dist_month"))
        QCOMPARE(panel.monthList(), c);
}

void TstEmployerPanel::views_data()
{
    addLangRows();
}

// Switches between the two views and checks both against one list of controls. The window has to
// be shown first, because isVisible is false for a widget whose window is hidden, whatever the
// view does.
void TstEmployerPanel::views()
{
    QFETCH(Lang, lang);
    Window w(lang);
    QVERIFY(w.show());
    const QString print = lang == Lang::Arabic ? QStringLiteral("Command5") : QStringLiteral("Command11");

    // What the tax-calculation view keeps; the date caption in Arabic only.
    const QSet<QString> taxOnly{"fra_tax",          "cmd_carry_month",          "cmd_calculate_tax", print,
                                "cmd_import_month", "cmd_save_import_template", "lbl_month_state"};
    // Three controls, and the date caption in Arabic, belong to both views. They are in kept but
    // not in taxOnly, so the checks below expect them after either switch.
    QSet<QString> kept = taxOnly + QSet<QString>{"lbl_dist_title", "cmb_dist_month", "cmb_dist_year"};
    if (lang == Lang::Arabic)
        kept << QStringLiteral("lbl_dist_date");

    const QList<QWidget *> controls = namedControls(w.panel);
    // Guards the loops below: with an empty or very short list they would pass while checking next
    // to nothing.
    QVERIFY(controls.size() > 40);
    // Spot checks by name, then the rule for every named control.
    const QStringList dataEntry{"txt_basic_sal", "cmb_basic_insurance", "cmb_var_insurance", "lbl_update_dist",
                                "MSFlexGrid5", "lbl_basic_sal", "fra_dist_items", "txt_month_exempt_dist",
                                lang == Lang::Arabic ? "cmd_update_dist" : "cmd_updatedist"};

    // The first round starts from a new panel, the second from the data-entry view. The second one
    // shows that each switch fully undoes the other rather than working just once.
    for (int round = 0; round < 2; ++round) {
        // isVisibleTo(panel) asks whether a control would show if the panel did, so a control
        // inside a hidden frame counts as hidden although it was not hidden itself.
        w.panel->showTaxView();
        for (const QString &n : dataEntry)
            QVERIFY2(!w.get<QWidget>(n)->isVisibleTo(w.panel), qPrintable(n));
        QVERIFY(w.get<QWidget>(QStringLiteral("cmd_calculate_tax"))->isVisible());
        QVERIFY(w.get<QWidget>(print)->isVisible());
        // The equality covers both mistakes: a control that should stay but is hidden, and one
        // that should go but still shows. A new named control is expected to be hidden here unless
        // its name is added to kept.
        for (QWidget *c : controls)
            QVERIFY2(c->isVisibleTo(w.panel) == kept.contains(c->objectName()), qPrintable(c->objectName()));

        // The reverse rule: a named control shows here unless it is in taxOnly or is the marker. A
        // new control meant for the tax view alone must be added to taxOnly, or this half fails.
        w.panel->showDataEntryView();
        for (const QString &n : dataEntry)
            QVERIFY2(w.get<QWidget>(n)->isVisible(), qPrintable(n));
        QVERIFY(!w.get<QWidget>(QStringLiteral("fra_tax"))->isVisibleTo(w.panel));
        // The carried month's marker shows only while one waits for Save.
        for (QWidget *c : controls)
            QVERIFY2(c->isVisibleTo(w.panel)
                         == (!taxOnly.contains(c->objectName()) && c->objectName() != QLatin1String("lbl_carried")),
                     qPrintable(c->objectName()));
    }
}

void TstEmployerPanel::clearDistPanel_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("basicSal");
    QTest::addColumn<QString>("actualPaid");
    // The English window keeps the previous employee's basic salary and
    // private-fund payment.
    QTest::newRow("arabic") << Lang::Arabic << "00.00" << "0.00";
    // These are the very values the test types in before emptying, so the row demands that they
    // are left alone; the Arabic row demands the start values back.
    QTest::newRow("english") << Lang::English << "1500.00" << "250.00";
}

// Puts something other than the start value into the lists, fields and grids, empties the panel
// and looks at what was reset and what was kept. The window is not shown, since neither focus nor
// visibility matters here.
void TstEmployerPanel::clearDistPanel()
{
    QFETCH(Lang, lang);
    QFETCH(QString, basicSal);
    QFETCH(QString, actualPaid);

    Window w(lang);
    // The revenue and deduction lists have no items until this call. Selecting index 1 in an empty
    // combo box leaves it at -1, and the check after emptying would then pass without proving
    // anything.
    w.panel->fill_type_lists();
    const QStringList lists{"cmb_sector_type",   "cmb_job_type", "cmb_basic_insurance", "cmb_var_insurance",
                            "cmb_currency_type", "cmb_irad", "cmb_exemption"};
    for (const QString &n : lists)
        w.get<QComboBox>(n)->setCurrentIndex(1);
    // The month and the year are missing from lists above because emptying must keep them. Index 2
    // is month "3", and index 3 counts from 2005 to "2008"; both texts are looked for again after
    // the call.
    w.get<QComboBox>(QStringLiteral("cmb_dist_month"))->setCurrentIndex(2);
    w.get<QComboBox>(QStringLiteral("cmb_dist_year"))->setCurrentIndex(3);
    // A null in after leaves the field out of the common loop; its expected text comes from the
    // data row instead. Equal texts, as in the 800 of txt_prfit_share, mean that the field is to
    // be kept, and the total of deductions goes back to 333.33, not to zero.
    const struct {
        const char *name;
        const char *before;
        const char *after;
    } fields[] = {
        {"txt_emp_num_dist", "00007", ""},
        {"txt_emp_name_dist", "Ali", ""},
        {"txt_irad_amt", "120.00", "0.00"},
        {"txt_exepmtion_amt", "30.00", "0.00"},
        {"txt_total_irad", "120.000", "0.00"},
        {"txt_total_exemption", "363.330", "333.33"},
        {"txt_prfit_share", "800", "800"},
        {"txt_basic_sal", "1500.00", nullptr}, // the window decides
        {"txt_actual_paied", "250.00", nullptr},
    };
    for (const auto &f : fields)
        w.get<QLineEdit>(QString::fromLatin1(f.name))->setText(QString::fromLatin1(f.before));
    // Row count, cell text and a column width are all spoiled, so that a reset which forgets one
    // of them is noticed.
    for (const char *g : {"MSFlexGrid5", "MSFlexGrid6"}) {
        auto *grid = w.get<ui::Grid>(QString::fromLatin1(g));
        grid->setRowCount(4);
        grid->setCell(1, 1, QStringLiteral("03 - x"));
        grid->setCell(2, 1, QStringLiteral("04 - y"));
        grid->setColumnWidthTwips(1, 100);
    }

    w.panel->clear_dist_panel();

    for (const QString &n : lists)
        QVERIFY2(w.get<QComboBox>(n)->currentIndex() == -1, qPrintable(n));
    QCOMPARE(w.get<QComboBox>(QStringLiteral("cmb_dist_month"))->currentText(), QStringLiteral("3"));
    QCOMPARE(w.get<QComboBox>(QStringLiteral("cmb_dist_year"))->currentText(), QStringLiteral("2008"));
    for (const auto &f : fields)
        if (f.after)
            QCOMPARE(w.get<QLineEdit>(QString::fromLatin1(f.name))->text(), QString::fromLatin1(f.after));
    QCOMPARE(w.get<QLineEdit>(QStringLiteral("txt_basic_sal"))->text(), basicSal);
    QCOMPARE(w.get<QLineEdit>(QStringLiteral("txt_actual_paied"))->text(), actualPaid);
    for (const char *g : {"MSFlexGrid5", "MSFlexGrid6"}) {
        auto *grid = w.get<ui::Grid>(QString::fromLatin1(g));
        // Two rows are the header and the one empty row that an emptied grid still has.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->cell(1, 1), QString());
        QCOMPARE(grid->columnWidthTwips(1), 3000);
    }
}

// Ties the kind number to its grid: 1 is the revenue grid MSFlexGrid5 and 2 the deduction grid
// MSFlexGrid6, in either language.
void TstEmployerPanel::itemGrids_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("ar revenue") << Lang::Arabic << 1 << "MSFlexGrid5" << QStringList{"م", "الايـــراد", "قيمته"};
    QTest::newRow("ar deduction") << Lang::Arabic << 2 << "MSFlexGrid6" << QStringList{"م", "الاستقطـــاع", "قيمته"};
    QTest::newRow("en revenue") << Lang::English << 1 << "MSFlexGrid5" << QStringList{"S", "Revenue", "Amount"};
    QTest::newRow("en deduction") << Lang::English << 2 << "MSFlexGrid6" << QStringList{"S", "Exemption", "Amount"};
}

void TstEmployerPanel::itemGrids()
{
    QFETCH(Lang, lang);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QStringList, headers);

    EmployerPanel panel(lang);
    auto *g = panel.findChild<ui::Grid *>(name);
    QVERIFY(g);
    // The full layout of an empty grid, used after each of the three ways to reach it: building
    // the panel, init_dist_grid and clear_dist_grid. Widths are compared in twips, the unit the
    // grid is set in, so no rounding to pixels comes in.
    const auto check = [&](int rows) {
        QCOMPARE(g->rowCount(), rows);
        QCOMPARE(g->columnCount(), 3);
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(g->cell(0, c), headers[c]);
            QCOMPARE(g->columnWidthTwips(c), (QList<int>{500, 3000, 1900}[c]));
        }
    };

    // Laid out by the panel itself and again on demand.
    check(2);
    // Spoils the row count, a header and a width, so that init_dist_grid has to put back each of
    // the three.
    g->setRowCount(5);
    g->setCell(0, 1, QStringLiteral("x"));
    g->setColumnWidthTwips(2, 10);
    panel.init_dist_grid(kind);
    check(2);

    // Emptying keeps the headers and the trailing empty row.
    g->setRowCount(4);
    // Fills the row that remains after emptying. Checking the row count alone would miss a clear
    // that cuts the grid to two rows but leaves the old text in the last one.
    for (int c = 0; c < 3; ++c)
        g->setCell(1, c, QStringLiteral("1"));
    g->setColumnWidthTwips(0, 10);
    panel.clear_dist_grid(kind);
    check(2);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(g->cell(1, c), QString());

    // Other kinds touch neither grid.
    g->setRowCount(3);
    // Three rows and a text differ from what a reset leaves, so any touch by the calls below
    // shows. Kinds 0 and 3 lie just outside the valid 1 and 2; each data row watches its own grid,
    // and the rows together cover both.
    g->setCell(1, 1, QStringLiteral("kept"));
    panel.init_dist_grid(3);
    panel.clear_dist_grid(0);
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->cell(1, 1), QStringLiteral("kept"));
}

// Each window reads its own pair of tables, the English names ending in _eng.
void TstEmployerPanel::fillTypeLists_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("revenues");
    QTest::addColumn<QString>("deductions");
    QTest::newRow("arabic") << Lang::Arabic << "eradat" << "esteqaa";
    QTest::newRow("english") << Lang::English << "eradat_eng" << "esteqaa_eng";
}

void TstEmployerPanel::fillTypeLists()
{
    QFETCH(Lang, lang);
    QFETCH(QString, revenues);
    QFETCH(QString, deductions);

    db::Connection &c = db::Connection::app();
    // Builds the expected items straight from the table, independent of the panel: the first
    // column, " - " and the second column, in the order of the first. The table name is put into
    // the text because SQL takes no parameter in that place; it comes from the fixed data rows.
    const auto expected = [&c](const QString &table) {
        QStringList items;
        for (db::Rowset r = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)); !r.atEnd(); r.next())
            items << r.text(0) + QStringLiteral(" - ") + r.text(1);
        return items;
    };
    const QStringList revenueItems = expected(revenues);
    const QStringList deductionItems = expected(deductions);
    // Two empty lists would compare as equal, so the size and the first code make sure the
    // catalogue was really read before the panel is compared with it.
    QCOMPARE(revenueItems.size(), 23);
    QVERIFY(revenueItems.first().startsWith(QLatin1String("00 - ")));

    EmployerPanel panel(lang);
    // Refilling replaces the items rather than adding to them.
    for (int round = 0; round < 2; ++round) {
        panel.fill_type_lists();
        for (const auto &[name, items] :
             {std::pair{"cmb_irad", revenueItems}, std::pair{"cmb_exemption", deductionItems}}) {
            auto *list = panel.findChild<QComboBox *>(QString::fromLatin1(name));
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->itemText(i);
            QCOMPARE(shown, items);
            QCOMPARE(list->currentIndex(), -1);
        }
        // Leaves a selection behind for the second round, where refilling must bring the index
        // back to -1 as well as replace the items.
        panel.findChild<QComboBox *>(QStringLiteral("cmb_irad"))->setCurrentIndex(3);
    }
    // The lists end with the connection closed; the next statement reopens it.
    QVERIFY(testdb::released(c));
}

// Each row gives the keys typed into an emptied field, the text after Return and the control that
// then has the focus.
void TstEmployerPanel::fieldKeys_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("next");

    for (Lang lang : {Lang::Arabic, Lang::English}) {
        const QString l = lang == Lang::Arabic ? QStringLiteral("ar ") : QStringLiteral("en ");
        // An amount is filled up to two digits before the point and two after it: "5" becomes
        // "05.00" and "12.5" becomes "12.50", while "1200" in the salary row below just gains
        // ".00".
        QTest::newRow(qPrintable(l + "revenue amount")) << lang << "txt_irad_amt" << "5" << "05.00" << "cmd_add_irad";
        QTest::newRow(qPrintable(l + "deduction amount"))
            << lang << "txt_exepmtion_amt" << "12.5" << "12.50" << "cmd_add_exemption";
        // The disabled save command is passed over.
        QTest::newRow(qPrintable(l + "basic salary")) << lang << "txt_basic_sal" << "1200" << "1200.00" << "cmb_irad";
        // An employee number is padded with zeros to five digits.
        QTest::newRow(qPrintable(l + "number")) << lang << "txt_emp_num_dist" << "7" << "00007" << "txt_emp_name_dist";
        // The letters are refused as they are typed, which leaves "5"; that is then formatted like
        // any other amount.
        QTest::newRow(qPrintable(l + "profit letters dropped"))
            << lang << "txt_prfit_share" << "a5b" << "05.00" << "cmb_currency_type";
        QTest::newRow(qPrintable(l + "actual paid"))
            << lang << "txt_actual_paied" << "3" << "03.00" << "txt_prfit_share";
    }
    // The Latin A is dropped, but so is إ, although it is an Arabic letter; the full stop stays.
    // The rule is thus narrower than the whole Arabic alphabet.
    QTest::newRow("ar name takes Arabic letters only")
        << Lang::Arabic << "txt_emp_name_dist" << "علىAإ." << "على." << "cmb_sector_type";
    // The digit 7 and the Arabic letter are dropped, while the space and the full stop are kept.
    QTest::newRow("en name takes Latin letters only")
        << Lang::English << "txt_emp_name_dist" << "Ali7 Bع." << "Ali B." << "cmb_sector_type";
}

void TstEmployerPanel::fieldKeys()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, next);

    Window w(lang);
    QVERIFY(w.show());
    auto *edit = w.get<QLineEdit>(field);
    // Amount fields start with a text such as "0.00", and the typed keys would be added to it.
    edit->clear();
    edit->setFocus();
    // The focus may arrive a little after setFocus, so this keeps trying for a while; keys sent
    // earlier could miss what the field does on gaining the focus.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    type(edit, typed);
    // Return finishes the field: it completes the text and moves the focus on, so both compares
    // have to come after it.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), text);
    // The names in the next column are looked up as plain widgets, since the focus may go to a
    // command or a list as well as to a text box.
    QCOMPARE(QApplication::focusWidget(), w.get<QWidget>(next));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstEmployerPanel)
#include "tst_employer_panel.moc"
