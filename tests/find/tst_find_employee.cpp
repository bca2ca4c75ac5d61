// Finding an employee by name or number on the main window's panels of both
// levels and in the detail report, on real database files: what the box
// lists as the clerk types, the load of the employee chosen by Enter or a
// double click (the panel as typing his number leaves it), Escape, and the
// report's number filled.

#include "employee/employeewindow.h"
#include "employer/employerwindow.h"
#include "reports/reportfixture.h"

#include "find/finder.h"
#include "i18n/find_texts.h"
#include "ui/grid.h"

#include <QAbstractButton>
#include <QTableView>

using clerk::Lang;
using clerk::u;
using ui::MessageBox;

namespace {

namespace tx = i18n::find;

// One seeded employee. The number keeps its leading zeros, five digits in all, and the sector is
// the position of an entry in the sector list: "2" means the third entry, as search() checks.
struct Person {
    const char *number;
    const char *name;
    const char *sector;
};
// Names as older records and other programs may hold them: with harakat,
// tatweel, hamza and madda forms, Latin in either case.
const Person kPeople[] = {
    {"00007", "أحمد عبد الله", "1"},      {"00012", "مُصْطَفَى إبراهيم", "0"}, {"00123", "فاطمـــة آل سعيد", "2"},
    {"00070", "ALICE Smith", "1"},         {"01007", "Ali Hassan", "1"},
};

// Matches the whole five-digit number, so "12" finds nobody and gives an empty string. Callers
// pass the number as stored, "00012".
QString nameOf(const QString &number)
{
    for (const Person &p : kPeople)
        if (number == QLatin1String(p.number))
            return u(p.name);
    return QString();
}

// The people, and April 2008 of 00012 and 00123 with items and a monthly
// record.
void seed(db::Connection &c)
{
    for (const Person &p : kPeople)
        db::insertEmployee(c, {QString::fromLatin1(p.number), u(p.name), QString::fromLatin1(p.sector), "1", "13.5", "11",
                               "1500.00", "0", "00"});
    // Only these two get a month, so the load tests must choose one of them to have figures to
    // compare.
    for (const QString &number : {QStringLiteral("00012"), QStringLiteral("00123")}) {
        const db::MonthKey april{number, QStringLiteral("04"), QStringLiteral("2008")};
        db::insertItem(c, db::TypeKind::Revenue, april, QStringLiteral("00"), QStringLiteral("1500.00"));
        db::insertItem(c, db::TypeKind::Revenue, april, QStringLiteral("03"), QStringLiteral("200.50"));
        db::insertItem(c, db::TypeKind::Deduction, april, QStringLiteral("01"), QStringLiteral("210.00"));
        // The values follow the key in the order insertMonth expects. 1700.5 is the sum of the two
        // revenue items above, 1500.00 and 200.50, and 12.5 is the figure the detail report test
        // reads back from lbl_tax.
        db::insertMonth(c, april.values() + QVariantList{"0", 1700.5, 543.33, 100, 0, 0, 416.66, 12.5, 1500});
    }
}

// Null when no popup is open, and also when the active popup is of another type. The tests use it
// both to reach the box and to see that it has closed, so they call it again after each step that
// may close it.
find::FindPopup *box()
{
    return qobject_cast<find::FindPopup *>(QApplication::activePopupWidget());
}

// Ctrl+F where the focus is.
void pressFind(QWidget *window)
{
    // The key goes to the focused widget, as a real key press would. With no focus in the
    // application it goes to the window itself.
    QWidget *at = QApplication::focusWidget();
    QTest::keyClick(at ? at : window, Qt::Key_F, Qt::ControlModifier);
}

// Types key by key, Arabic letters included.
void typeKeys(QWidget *w, const QString &typed)
{
    for (const QChar c : typed) {
        // asciiToKey knows no Arabic letters, so beyond ASCII the code point itself serves as the
        // key. The letter is also passed as the event's text, which is what a line edit inserts.
        const Qt::Key key = c.unicode() < 0x80 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key(c.unicode());
        QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
    }
}

// Keeps the order of the rows, so comparing with an expected list checks the sorting as well as
// the matches.
QStringList shownNumbers(const find::FindPopup *p)
{
    QStringList out;
    for (int r = 0; r < p->matches()->rowCount(); ++r)
        out << p->matches()->number(r);
    return out;
}

QTableView *listOf(const find::FindPopup *p)
{
    return p->findChild<QTableView *>(QStringLiteral("grd_find"));
}

// The label must exist under this object name: the result of findChild is used without a test for
// null.
QString textOf(const find::FindPopup *p, const char *name)
{
    return p->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// The names of a level's fields.
struct Fields {
    // Object names, not captions. Each level has its own set, and the same test code runs on both
    // by looking its widgets up through these.
    QString month, year, number, name;
};
Fields fieldsOf(bool employer)
{
    if (employer)
        return {"cmb_dist_month", "cmb_dist_year", "txt_emp_num_dist", "txt_emp_name_dist"};
    return {"cmb_month", "cmb_year", "txt_emp_num", "txt_emp_name"};
}

// A level's window on the seeded file, April 2008 chosen, the focus in the
// number field and no message shown yet.
template <class W>
std::unique_ptr<W> atTheNumber(Lang lang, const Fields &f)
{
    // The messages are cleared last, because the recorded list is shared by all windows: what
    // choosing the month and year may have shown, or what an earlier window showed, would
    // otherwise end up in panelState().
    auto w = std::make_unique<W>(lang);
    seed(w->db());
    w->choose(f.month, "4");
    w->choose(f.year, "2008");
    w->focus(f.number);
    MessageBox::clearShown();
    return w;
}

// Everything the panel shows and where the focus is, with the messages
// shown: what a load leaves.
QStringList panelState(const QWidget *panel)
{
    // One text per widget, or per cell of a grid, in the order findChildren walks the panel. Two
    // windows of the same class therefore give lists that can be compared entry by entry. Widgets
    // of other kinds, such as plain labels, add nothing.
    QStringList s;
    for (QWidget *c : panel->findChildren<QWidget *>()) {
        // The enabled state is part of the text, so a field left locked by one way of loading and
        // open by the other makes the lists differ.
        const QString head = c->objectName() + (c->isEnabled() ? QStringLiteral(" ") : QStringLiteral(" (off) "));
        if (auto *e = qobject_cast<QLineEdit *>(c))
            s << head + e->text();
        else if (auto *l = qobject_cast<QComboBox *>(c))
            s << head + QString::number(l->currentIndex());
        else if (qobject_cast<QAbstractButton *>(c))
            s << head;
        else if (auto *g = qobject_cast<ui::Grid *>(c))
            for (int r = 0; r < g->rowCount(); ++r)
                for (int k = 0; k < g->columnCount(); ++k)
                    s << head + g->cell(r, k);
    }
    // This entry is added even when nothing has the focus, so the result is never empty.
    QWidget *f = QApplication::focusWidget();
    s << QStringLiteral("focus ") + (f ? f->objectName() : QString());
    return s + MessageBox::shown();
}

} // namespace

// QtTest runs each private slot as a test, once per row of the slot with the same name and _data
// where there is one. The private templates hold the steps common to both levels: W is the window
// class, and the employer flag passed with it must name the same level, since it picks the field
// names.
class TstFindEmployee : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MessageBox::setRecording(true); }

    void search_data();
    void search();
    void listsTheFirstMatchesAndCountsTheRest();
    void loads_data();
    void loads();
    void escapeGivesTheFocusBack_data();
    void escapeGivesTheFocusBack();
    void followsTheNumberField();
    void fillsTheDetailReport_data() { clerk::langRows(); }
    void fillsTheDetailReport();

private:
    template <class W>
    QStringList loadedByTyping(Lang lang, bool employer, const QString &number);
    // Returns the panel's state, or a single entry saying what went wrong. QVERIFY cannot serve
    // here: on failure it returns without a value, which a function returning a list does not
    // allow.
    template <class W>
    QStringList loadedByFinding(Lang lang, bool employer, const QString &way);
    template <class W>
    void escape(Lang lang, bool employer);
};

// ------------------------------------------------------------ what it lists

void TstFindEmployee::search_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const auto row = [](const char *name, Lang lang, const char *typed, QStringList found) {
        QTest::newRow(name) << lang << u(typed) << found;
    };
    row("bare alef finds alef with hamza", Lang::Arabic, "احمد", {"00007"});
    row("alef with hamza finds it too", Lang::Arabic, "أحمد", {"00007"});
    row("ya finds alef maqsura, harakat ignored", Lang::Arabic, "مصطفي", {"00012"});
    row("bare alef finds alef with hamza below", Lang::Arabic, "ابراهيم", {"00012"});
    row("ha finds ta marbuta, tatweel ignored", Lang::Arabic, "فاطمه", {"00123"});
    row("typed harakat ignored", Lang::English, "فَاطِمَة", {"00123"});
    row("bare alef finds alef with madda", Lang::Arabic, "ال سعيد", {"00123"});
    row("part of a name", Lang::English, "عبد", {"00007"});
    // Digits match anywhere in the number, so 7 also finds 00070 and 01007, while 00007 in the
    // next row finds one employee.
    row("number without its zeros", Lang::Arabic, "7", {"00007", "00070", "01007"});
    row("number with its zeros", Lang::English, "00007", {"00007"});
    row("Arabic-Indic digits", Lang::Arabic, "١٢", {"00012", "00123"});
    row("Latin in lower case", Lang::English, "ali", {"00070", "01007"});
    row("Latin in upper case", Lang::English, "HASSAN", {"01007"});
    // No key is sent for this row, so it checks what the box lists as soon as it opens. The order
    // is by number, not the order in which the people were seeded.
    row("nothing typed lists all", Lang::English, "", {"00007", "00012", "00070", "00123", "01007"});
    row("no match, Arabic", Lang::Arabic, "خالد", {});
    row("no match, Latin", Lang::English, "zz", {});
}

void TstFindEmployee::search()
{
    QFETCH(Lang, lang);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    employeetest::EmployeeWindow w(lang);
    QVERIFY(w.ok);
    seed(w.db());
    w.focus(QStringLiteral("txt_emp_num"));
    pressFind(w.window.get());
    find::FindPopup *p = box();
    QVERIFY(p);
    QCOMPARE(p->layoutDirection(), lang == Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(p->box()->hasFocus());
    typeKeys(p->box(), typed);
    QCOMPARE(shownNumbers(p), found);
    // Number, name and sector as the panel shows them.
    const QStringList sectors = i18n::sectorItemsEmployee().in(lang);
    for (int r = 0; r < found.size(); ++r) {
        const QAbstractItemModel *m = p->matches();
        QCOMPARE(m->index(r, 1).data().toString(), nameOf(found[r]));
        // The stored sector is read back from the database and used as an index into the
        // translated list, so the expected text does not come from the matches being tested.
        const QString sector = w.db().query("SELECT sector FROM employees WHERE emp_num = ?", {found[r]}).text(0);
        QCOMPARE(m->index(r, 2).data().toString(), sectors[sector.toInt()]);
    }
    QCOMPARE(textOf(p, "lbl_find_more"), found.isEmpty() ? tx::kNoMatch.in(lang) : QString());
    // The first match is the one Enter takes.
    QCOMPARE(listOf(p)->currentIndex().row(), found.isEmpty() ? -1 : 0);
}

void TstFindEmployee::listsTheFirstMatchesAndCountsTheRest()
{
    employeetest::EmployeeWindow w(Lang::Arabic);
    QVERIFY(w.ok);
    seed(w.db());
    {
        db::Transaction all(w.db());
        // Gives the numbers 10000 to 10249: a 1, then i padded to four digits. None of the seeded
        // names contains the word typed below, so these are the only matches.
        for (int i = 0; i < 250; ++i)
            db::insertEmployee(w.db(), QVariantList{QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0')),
                                                    QString(u("موظف رقم ") + QString::number(i)), "1", "1", "14",
                                                    "11", "900", "0", "00"});
        all.commit();
    }
    w.focus(QStringLiteral("txt_emp_num"));
    pressFind(w.window.get());
    find::FindPopup *p = box();
    QVERIFY(p);
    typeKeys(p->box(), u("موظف"));
    QCOMPARE(p->matches()->rowCount(), find::Matches::kShown);
    QCOMPARE(p->matches()->matchCount(), 250);
    QCOMPARE(shownNumbers(p).first(), QStringLiteral("10000"));
    // The 50 goes with 250 matches and a kShown of 200. Changing kShown means changing this number
    // too.
    QCOMPARE(textOf(p, "lbl_find_more"), tx::kMore.in(Lang::Arabic).arg(50));
    // Typed after the word already in the box, which makes the whole text end in 249. Only one
    // employee has that name, and with nothing left out the label is empty again.
    typeKeys(p->box(), u(" رقم 249"));
    QCOMPARE(shownNumbers(p), QStringList{"10249"});
    QCOMPARE(textOf(p, "lbl_find_more"), QString());
}

// ------------------------------------------------------------------ the load

void TstFindEmployee::loads_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("employer");
    QTest::addColumn<QString>("way");
    // Two levels, two languages and two ways make eight rows. The way is both part of the row's
    // name and the value loadedByFinding() branches on, where anything but "Enter" means a double
    // click.
    for (const bool employer : {false, true})
        for (const Lang lang : {Lang::Arabic, Lang::English})
            for (const char *way : {"Enter", "double click"})
                clerk::row(lang, QStringLiteral("%1 level, %2").arg(employer ? "employer" : "employee", way))
                    << lang << employer << QString::fromLatin1(way);
}

// The panel after the number typed into the number field and left.
template <class W>
QStringList TstFindEmployee::loadedByTyping(Lang lang, bool employer, const QString &number)
{
    const Fields f = fieldsOf(employer);
    const std::unique_ptr<W> w = atTheNumber<W>(lang, f);
    w->type(f.number, number);
    w->leave();
    // Lets pending events run before the state is taken. loadedByFinding() waits as long, so both
    // panels are read at the same stage.
    QTest::qWait(50);
    return panelState(w->panel);
}

// The panel after the employee found and chosen.
template <class W>
QStringList TstFindEmployee::loadedByFinding(Lang lang, bool employer, const QString &way)
{
    const Fields f = fieldsOf(employer);
    const std::unique_ptr<W> w = atTheNumber<W>(lang, f);
    pressFind(w->window.get());
    find::FindPopup *p = box();
    // The double click below needs the list laid out, since visualRect gives the place to click.
    if (!p || !QTest::qWaitForWindowExposed(p))
        return {QStringLiteral("no box")};
    QTableView *list = listOf(p);
    if (way == QLatin1String("Enter")) {
        // 00012, 00123, 01007: down to the last, up to the second.
        typeKeys(p->box(), QStringLiteral("1"));
        // The keys go to the text box, not to the list, as the clerk's would. The current row
        // starts at 0 and moves to 1, 2 and back to 1, which is 00123.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(p->box(), key);
        if (p->matches()->number(list->currentIndex().row()) != QLatin1String("00123"))
            return {QStringLiteral("Up and Down did not move to 00123")};
        QTest::keyClick(p->box(), Qt::Key_Return);
    } else {
        typeKeys(p->box(), u("ابراهيم"));
        const QPoint at = list->visualRect(p->matches()->index(0, 1)).center();
        // A double click: the press and release of its first click, then
        // the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    QTest::qWait(50);
    if (box())
        return {QStringLiteral("box still open")};
    const QString number = way == QLatin1String("Enter") ? QStringLiteral("00123") : QStringLiteral("00012");
    // Without this check, two panels that both failed to load would compare equal and the test
    // would pass.
    if (w->text(f.name) != nameOf(number))
        return {QStringLiteral("not loaded: ") + w->text(f.name)};
    return panelState(w->panel);
}

void TstFindEmployee::loads()
{
    QFETCH(Lang, lang);
    QFETCH(bool, employer);
    QFETCH(QString, way);
    // The numbers of the employees that loadedByFinding() chooses, typed without their zeros: 123
    // for 00123, 12 for 00012.
    const QString typed = way == QLatin1String("Enter") ? QStringLiteral("123") : QStringLiteral("12");
    const QStringList found = employer ? loadedByFinding<employertest::EmployerWindow>(lang, true, way)
                                       : loadedByFinding<employeetest::EmployeeWindow>(lang, false, way);
    // A failure comes back as one entry and is printed as the message. A real state has more: the
    // panel's widgets and the focus.
    QVERIFY2(found.size() > 1, qPrintable(found.value(0)));
    const QStringList typedIn = employer ? loadedByTyping<employertest::EmployerWindow>(lang, true, typed)
                                         : loadedByTyping<employeetest::EmployeeWindow>(lang, false, typed);
    QCOMPARE(found, typedIn);
}

// ------------------------------------------------------------------ Escape

void TstFindEmployee::escapeGivesTheFocusBack_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("employer");
    for (const bool employer : {false, true})
        for (const Lang lang : {Lang::Arabic, Lang::English})
            clerk::row(lang, employer ? "employer level" : "employee level") << lang << employer;
}

// QVERIFY and QCOMPARE leave only this function when they fail, so the calling slot does nothing
// after it.
template <class W>
void TstFindEmployee::escape(Lang lang, bool employer)
{
    const Fields f = fieldsOf(employer);
    W w(lang);
    QVERIFY(w.ok);
    seed(w.db());
    w.choose(f.month, "4");
    w.choose(f.year, "2008");
    // The name field rather than the number field, to show that Escape returns to wherever the
    // focus was and not to a fixed place.
    w.focus(f.name);
    MessageBox::clearShown();
    // Opened by its command this time: the focus stays where it was.
    QWidget *command = w.get(QStringLiteral("cmd_find_emp"));
    QCOMPARE(command->toolTip(), tx::kFindTip.in(lang));
    w.click(command);
    QTRY_VERIFY(box());
    typeKeys(box()->box(), u("ا"));
    // The three Arabic names contain an alef and the two Latin ones do not. A match is therefore
    // current when Escape is pressed, and the empty fields below show that it was not loaded.
    QCOMPARE(box()->matches()->rowCount(), 3);
    QTest::keyClick(box()->box(), Qt::Key_Escape);
    QTRY_VERIFY(!box());
    QTRY_COMPARE(QApplication::focusWidget(), w.get(f.name));
    QCOMPARE(w.text(f.number), QString());
    QCOMPARE(w.text(f.name), QString());
    QCOMPARE(MessageBox::shown(), QStringList());
}

void TstFindEmployee::escapeGivesTheFocusBack()
{
    QFETCH(Lang, lang);
    QFETCH(bool, employer);
    if (employer)
        escape<employertest::EmployerWindow>(lang, true);
    else
        escape<employeetest::EmployeeWindow>(lang, false);
}

// The English employer level keeps the number loaded until New, and its tax
// view shows no employee: no finding there either.
void TstFindEmployee::followsTheNumberField()
{
    employertest::EmployerWindow w(Lang::English);
    QVERIFY(w.ok);
    seed(w.db());
    QWidget *command = w.get(QStringLiteral("cmd_find_emp"));
    w.loadEmployee(QStringLiteral("12"));
    QVERIFY(!w.enabled(QStringLiteral("txt_emp_num_dist")));
    QVERIFY(!command->isEnabled());
    // The shortcut is tried as well as the button's state, since a disabled button alone would not
    // show that Ctrl+F opens nothing.
    pressFind(w.window.get());
    QVERIFY(!box());
    w.click(QStringLiteral("lbl_new_dist"));
    QVERIFY(command->isEnabled());
    w.panel->showTaxView();
    // isHidden is true only when the button itself was hidden, not when it merely lies in a hidden
    // parent. isVisible, after the return to data entry, needs its parents shown too.
    QVERIFY(command->isHidden());
    w.panel->showDataEntryView();
    QVERIFY(command->isVisible());
}

// ------------------------------------------------------------ detail report

void TstFindEmployee::fillsTheDetailReport()
{
    QFETCH(Lang, lang);
    reporttest::ReportWindow w(lang, "lbl_detail_report");
    QVERIFY(w.ok);
    seed(w.db());
    w.type(QStringLiteral("txt_month_from"), QStringLiteral("4"));
    w.type(QStringLiteral("txt_year_from"), QStringLiteral("2008"));
    // Empties the number, so that the 00012 expected below can only come from the box.
    w.type(QStringLiteral("txt_emp_num"), QString());
    MessageBox::clearShown();
    pressFind(w.report);
    QVERIFY(box());
    QCOMPARE(box()->layoutDirection(), w.report->layoutDirection());
    typeKeys(box()->box(), u("ابراهيم"));
    // The Enter of the number pad, a different key code from the Key_Return used in
    // loadedByFinding().
    QTest::keyClick(box()->box(), Qt::Key_Enter);
    QTRY_COMPARE(w.text(QStringLiteral("txt_emp_num")), QStringLiteral("00012"));
    QCOMPARE(w.text(QStringLiteral("txt_emp_name")), nameOf("00012"));
    // The seeded item of 200.50, shown without its last zero. With the tax from the monthly
    // record, it shows that the report was filled and not just the number field.
    QCOMPARE(w.text(QStringLiteral("lbl_erad_amt_1")), QStringLiteral("200.5"));
    QCOMPARE(w.text(QStringLiteral("lbl_tax")), QStringLiteral("12.5"));
    QCOMPARE(MessageBox::shown(), QStringList());
}

// Supplies main() with the QApplication that widgets need. The moc file must be included after the
// class because a Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstFindEmployee)
#include "tst_find_employee.moc"
