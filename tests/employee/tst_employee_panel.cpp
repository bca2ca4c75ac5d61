// The employee-level panel's controls on real widgets: names, captions and
// start states in both windows, the clear-form procedure, the item grid
// layout, the type pick lists read from a real database, the panel's field
// order and its keyboard rules.

#include "data/calendar.h"
#include "data/connection.h"
#include "employee/employeepanel.h"
#include "support/testdb.h"
#include "ui/fields.h"
#include "ui/geometry.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using employee::EmployeePanel;
using i18n::Lang;

// Checks an employee panel widget by widget through Qt Test rows: a function ending in _data lists
// the cases, and its partner builds a new panel for the row's language and looks controls up by
// object name. Tests of static state use a bare panel, while tests that need focus, keys or real
// layout use Window, which adds a host and the field rules. The recorded messages, the clock's
// year and the application's database connection are shared by the whole process. The first two
// are set once before the tests, and cleanup() empties the messages and closes the connection
// after each row. Lang is declared a metatype here because a test data column can hold only
// registered types.
Q_DECLARE_METATYPE(i18n::Lang)

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// The language prefix keeps the two windows' rows for one control apart in the test log: Arabic
// with "Text3" gives "ar Text3", English gives "en Text3".
QString tag(Lang lang, const char *what)
{
    return QString::fromLatin1(lang == Lang::Arabic ? "ar " : "en ") + QString::fromUtf8(what);
}

template <typename T = QWidget>
T *named(const QWidget *parent, const QString &name)
{
    // The search goes down through nested frames. Two widgets sharing a name give null just as a
    // missing one does, so a caller that verifies the pointer also proves the name unique in the
    // panel.
    const QList<T *> found = parent->findChildren<T *>(name);
    return found.size() == 1 ? found.first() : nullptr;
}

// What a field shows: a box's text or a list's chosen item.
QString shown(const QWidget *w)
{
    // The casts accept a null pointer, so a null widget, like one that is neither a box nor a
    // list, yields a null string. QString compares that equal to an empty text.
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return QString();
}

// Types text key by key, as a keyboard of any language does.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // asciiToKey() covers ASCII only, so for other letters the upper-case code point itself
        // serves as the key code.
        const Qt::Key key = c.unicode() < 0x80 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key(c.toUpper().unicode());
        // The character travels as the event's text, apart from the key code, so case and script
        // reach the field unchanged: "A" needs no Shift and Arabic needs no keyboard layout.
        QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
    }
}

// The panel in a shown top-level window whose field rules follow the panel's
// order (with the fields that come after the other panels at its end).
struct Window {
    // The host is held by value and handed to the constructors of both the panel and the rules, so
    // it exists for as long as a test uses the two pointers below.
    QWidget host;
    EmployeePanel *panel = nullptr;
    ui::FieldRules *rules = nullptr;

    explicit Window(Lang lang)
    {
        // Child widgets take over the layout direction of their parent, so setting it on the host
        // is enough to mirror the panel for Arabic.
        host.setLayoutDirection(lang == Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
        panel = new EmployeePanel(lang, &host);
        rules = new ui::FieldRules(&host);
        panel->registerFields(*rules);
        // Registration comes first, then the order. The order is walked as a ring: in the English
        // window the trailing txt_e3faa ends it, and Enter there goes round to cmb_month, as a row
        // of enterMovesOn expects.
        rules->setOrder(panel->fieldOrder() + panel->trailingFields());
        panel->resize(745, 690);
        host.resize(745, 690);
    }

    // Qt gives keyboard focus only to widgets of the active window, so a test must call this, and
    // verify its result, before it relies on hasFocus() or focusWidget(). It returns false when
    // the window does not become active in time.
    bool activate()
    {
        host.show();
        QApplication::setActiveWindow(&host);
        return QTest::qWaitForWindowActive(&host);
    }

    template <typename T = QWidget>
    T *get(const QString &name) const
    {
        return named<T>(panel, name);
    }
};

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList out;
    // A null entry turns into a visible "<null>", so a field missing from the panel's order
    // appears as a readable difference in the comparison instead of a crash.
    for (const QWidget *w : widgets)
        out << (w ? w->objectName() : QStringLiteral("<null>"));
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared here and pairs a test with its rows purely
// by the _data suffix, so the two names must be changed together.
class TstEmployeePanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void startState_data();
    void startState();
    void pickLists_data();
    void pickLists();
    void captions_data();
    void captions();
    void fitsTheWorkArea_data();
    void fitsTheWorkArea();

    void clearPanel_data();
    void clearPanel();
    void grids_data();
    void grids();
    void typeLists_data();
    void typeLists();
    void activationKeepsLoadedExemptionOnly_data();
    void activationKeepsLoadedExemptionOnly();

    void fieldOrder_data();
    void fieldOrder();
    void enterMovesOn_data();
    void enterMovesOn();
    void keys_data();
    void keys();
    void yearRequired_data();
    void yearRequired();
};

void TstEmployeePanel::initTestCase()
{
    ui::MessageBox::setRecording(true);
    // The year list ends one year after the current one. Fixing the clock at 2026 before any panel
    // is built makes the last entry 2027 on whatever day the tests run; without it pickLists would
    // fail once the real year differs.
    calendar::setCurrentYearForTests(2026);
}

// Runs after each data row, also when a check failed and the test returned early, so a message
// from one row cannot be counted in the next. Tests that open no database pass through close() as
// well.
void TstEmployeePanel::cleanup()
{
    ui::MessageBox::clearShown();
    db::Connection::app().close();
}

// ------------------------------------------------------------------ controls

void TstEmployeePanel::startState_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // null: not checked
    QTest::addColumn<QString>("state"); // r read-only, d disabled, h hidden

    for (const Lang lang : {Lang::Arabic, Lang::English}) {
        const bool ar = lang == Lang::Arabic;
        // An empty literal becomes an empty but non-null text and is compared, while QString() is
        // null and skips the comparison. That is why the txt_emp_num row demands an empty box and
        // the Shape rows say nothing about text.
        const auto row = [&](const char *name, const QString &text, const char *state) {
            QTest::newRow(qPrintable(tag(lang, name))) << lang << QString::fromLatin1(name) << text << QString::fromLatin1(state);
        };
        // For controls that carry the same object name in both windows and differ only in caption.
        // Those whose name differs too, such as cmd_update_emp and cmd_update, have their own rows
        // in the branches.
        const auto both = [&](const char *name, const char *arText, const char *enText, const char *state) {
            row(name, u(ar ? arText : enText), state);
        };
        // Master record.
        row("txt_emp_num", "", "");
        row("txt_emp_name", "", "");
        row("txt_emp_basic_sal", "00.00", "");
        row("Text4", "", "h");
        if (ar) {
            row("Label30", u("الشهر"), "h");
            row("Shape52", QString(), "h");
            row("cmd_update_emp", u(" << تعديل "), "d");
        } else {
            row("Label28", "B/E Month", "h");
            row("Shape71", QString(), "h");
            row("cmd_update", "Update>>", "d");
        }
        both("cmd_save_empdata", " << حفظ ", "Save>>", "d");
        // Items.
        row("txt_erad_amount", "0.00", "");
        row("txt_esteqta3_amount", "0.00", "");
        row("txt_erad_egmaly", "0.00", "r");
        row("txt_esteqta3_egmaly", "333.33", "r");
        both("cmd_erad_add", " << اضافة ايراد ", "Add Revenue>>", "");
        both("cmd_erad_delete", " حذف ايراد >>", "<<Delete Revenue", "");
        both("cmd_esteqta3_add", " << اضافة اعفاء ", "Add Deduction>>", "");
        both("cmd_este_delete", " حذف اعفاء >>", "<<Delete Deduction", "");
        // Computed month.
        row("Text3", "333.33", "r");
        row("txt_box", "0.00", "");
        row("txt_profit", "0.00", "");
        // Read-only in the Arabic window and editable in the English one. The txt_e3faa rows of
        // keys and the separate place of this box in the English field order belong to the same
        // difference.
        row("txt_e3faa", "416.66", ar ? "r" : "");
        for (const char *display : {"txt_percent", "txt_safy", "Text1", "txt_we3aa", "txt_tax_amount"})
            row(display, "0.00", "r");
        both("Command1", "<<حساب الضريبة", "Calculate the Tax >>", "d");
        // Command row.
        both("lbl_save", "حفظ", "Save", "");
        both("lbl_update", "تعديل", "Update", "");
        both("lbl_delete", "حذف", "Delete", "");
        both("lbl_Clear", "جديد", "New", "");
    }
}

void TstEmployeePanel::startState()
{
    QFETCH(Lang, lang);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, state);

    QWidget host;
    host.setLayoutDirection(lang == Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
    EmployeePanel panel(lang, &host);
    QWidget *w = named(&panel, name);
    QVERIFY2(w, qPrintable(name));

    // The widget's class decides how its text is read. The final branch fails the row, so a
    // control of some other kind cannot pass with its expected text left uncompared.
    if (!text.isNull()) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            QCOMPARE(e->text(), text);
        else if (auto *b = qobject_cast<QPushButton *>(w))
            QCOMPARE(b->text(), text);
        else if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), text);
        else
            QFAIL("no text to compare");
    }
    // The read-only mark is compared for line edits alone, in both directions: a row without "r"
    // requires an editable box.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        QCOMPARE(e->isReadOnly(), state.contains(QLatin1Char('r')));
    if (name.startsWith(QLatin1String("lbl_")))
        QVERIFY(qobject_cast<ui::LabelButton *>(w));
    QCOMPARE(w->isEnabled(), !state.contains(QLatin1Char('d')));
    // The host is not shown in this test, so isVisible() would be false for all controls.
    // isHidden() reports the control's own state instead, and a row without "h" requires that it
    // is not hidden.
    QCOMPARE(w->isHidden(), state.contains(QLatin1Char('h')));
}

void TstEmployeePanel::pickLists_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("toolTip");

    const QStringList months{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    // From 2005 to the year after the current one (the clock set to 2026).
    QStringList years;
    // Gives 23 entries, 2005 to 2027. Other tests pick years by position in this list: index 0 is
    // 2005 and index 3 is 2008.
    for (int y = 2005; y <= 2027; ++y)
        years << QString::number(y);
    for (const Lang lang : {Lang::Arabic, Lang::English}) {
        const bool ar = lang == Lang::Arabic;
        // The tool tip defaults to empty and is still compared, so a list without one in its row
        // must have none. For Combo1 and Combo2 this means a tip in the Arabic window only.
        const auto row = [&](const char *name, const QStringList &items, const QString &tip = QString()) {
            QTest::newRow(qPrintable(tag(lang, name))) << lang << QString::fromLatin1(name) << items << tip;
        };
        row("cmb_month", months);
        row("cmb_year", years);
        row("cmb_sector", ar ? QStringList{u("0- قطاع عام/حكومى"), u("1-قطاع خاص"), u("2-قطاع اعمال عام من غير المساهمين")}
                             : QStringList{"0-Puplic/governmental", "1-Private", "2-nonshareholder public business "});
        row("cmb_job_kind", ar ? QStringList{u("0-عقد"), u("1-دائم"), u("2-موسمى"), u("3-غير المقيمين"),
                                             u("4-غير جهة العمل الاصلى"), u("5-غير جهة العمل الاصلي مقيمين"), u("6-أخرى")}
                               : QStringList{"0-Contract", "1-permanent", "2-seasonal", "3-non  resident",
                                             "4-Non Resident Out Sourcing", "5-Resident Out Sourcing", "6-other"});
        row("Combo2", {"0", "13", "13.5", "14"}, ar ? u("يتم التأمين على المرتب الاساسى بحد اقصى 700 جنيه ") : QString());
        row("Combo1", {"0", "10", "11"},
            ar ? u("يتم التأمين على المرتب المتغير بحد اقصى( 600 - 660) جنيه سنويا او ( 50  - 55 )جنيه شهريا") : QString());
        row("cmb_period", ar ? QStringList{u("0-دائم خلال العام"), u("1-معاش خلال العام"), u("2-تعيين خلال العام"), u("3-استقالة")}
                             : QStringList{"0-permanent this year", "1-relegation this year", "2-hire this year", "3-resignation"});
        row("cmb_currency", ar ? QStringList{u("0-جنيه مصرى"), u("1-دولار أمريكى"), u("2-يورو")}
                               : QStringList{"0-egp Pound", "1-us Dollar", "2-Euro"});
        // No database is open in this test, so the two type lists must start empty. Their items
        // come from the catalogue tables once fill_type_lists() runs, which typeLists covers.
        row("cmb_erad_type", {});
        row("cmb_esteqta3_type", {});
    }
}

void TstEmployeePanel::pickLists()
{
    QFETCH(Lang, lang);
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QFETCH(QString, toolTip);

    EmployeePanel panel(lang);
    auto *list = named<QComboBox>(&panel, name);
    QVERIFY(list);
    QStringList actual;
    for (int i = 0; i < list->count(); ++i)
        actual << list->itemText(i);
    QCOMPARE(actual, items);
    // QComboBox by itself selects the first item added to an empty list, so -1 holds only if the
    // panel drops that choice after filling. Otherwise a new form would already show month 1 and
    // year 2005.
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(!list->isEditable());
    QCOMPARE(list->toolTip(), toolTip);
}

void TstEmployeePanel::captions_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("ar") << Lang::Arabic
                        << QStringList{u("التاريخ"), u(" الايراد"), u("قيمة الايراد"), u("اجمالى الايرادات"),
                                       u("نوع الاعفاء"), u("قيمة الاعفاء"), u("اجمالى الاعفاءات"), u("ا.ش شهرى")};
    QTest::newRow("en") << Lang::English
                        << QStringList{"Date ", "Revenue", "Revenue amt.", "Total Revenues", "Deduction",
                                       "Deduction amt.", "Total Deductions", "monthly D.Exmp"};
}

void TstEmployeePanel::captions()
{
    QFETCH(Lang, lang);
    QFETCH(QStringList, captions);

    EmployeePanel panel(lang);
    QStringList shownCaptions;
    // Collects plain captions only: the command labels are LabelButtons and startState compares
    // them, and hidden labels are not part of the start view. The loop below asks that the
    // expected captions are present and tolerates further ones.
    for (const QLabel *l : panel.findChildren<QLabel *>())
        if (!qobject_cast<const ui::LabelButton *>(l) && !l->isHidden())
            shownCaptions << l->text();
    for (const QString &c : captions)
        QVERIFY2(shownCaptions.contains(c), qPrintable(c));
}

void TstEmployeePanel::fitsTheWorkArea_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::newRow("ar") << Lang::Arabic;
    QTest::newRow("en") << Lang::English;
}

void TstEmployeePanel::fitsTheWorkArea()
{
    QFETCH(Lang, lang);

    Window w(lang);
    // The form as a clerk sees it once an employee on pension is loaded.
    for (const char *n : {"Text4", "Label30", "Shape52", "Label28", "Shape71"})
        if (QWidget *x = w.get(QString::fromLatin1(n)))
            x->show();
    // The smallest size the layout accepts must fit 745 by 690. The width is compared again once
    // the window is shown, since a layout that needs more room would push the panel wider than it
    // was set.
    QVERIFY(w.panel->minimumSizeHint().width() <= 745);
    QVERIFY(w.panel->minimumSizeHint().height() <= 690);
    w.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.host));
    QCOMPARE(w.panel->width(), 745);

    // Every control lies whole inside the panel, none covers another, and
    // no caption is cut.
    QList<QPair<QString, QRect>> placed;
    for (QWidget *c : w.panel->findChildren<QWidget *>()) {
        // Plain frames are not in this list because they surround other controls, and counting
        // them would report an overlap with their own contents.
        const bool control = qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) ||
                             qobject_cast<QAbstractButton *>(c) || qobject_cast<QLabel *>(c) ||
                             qobject_cast<ui::Grid *>(c);
        // Skips what is not on screen and also the helper widgets that Qt creates inside lists and
        // grids, which have no name or one beginning with "qt_".
        if (!control || !c->isVisible() || c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A control's own position is relative to its direct parent, which may be a frame. Mapping
        // to the panel puts all rectangles in one coordinate system, without which neither the
        // bounds check nor the overlap check would mean anything.
        const QRect r(c->mapTo(w.panel, QPoint(0, 0)), c->size());
        QVERIFY2(w.panel->rect().contains(r), qPrintable(c->objectName()));
        if (qobject_cast<QLabel *>(c) || qobject_cast<QAbstractButton *>(c))
            QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
        // Comparing with the controls placed so far tests each pair once. Rectangles that merely
        // touch share no pixel and do not count as intersecting.
        for (const auto &[other, otherRect] : placed)
            QVERIFY2(!r.intersects(otherRect), qPrintable(c->objectName() + QLatin1String(" / ") + other));
        placed.append({c->objectName(), r});
    }

    // Both grids show their three columns whole and the header, four items
    // and the trailing empty row without scrolling.
    for (const char *n : {"MSFlexGrid1", "MSFlexGrid2"}) {
        auto *g = w.get<ui::Grid>(QString::fromLatin1(n));
        QVERIFY(g);
        // The viewport is what remains after the grid's border and any scroll bars, so measuring
        // it rather than the widget shows that the columns really fit.
        QVERIFY(g->viewport()->width() >= g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2));
        QVERIFY(g->viewport()->height() >= 6 * g->rowHeight(0));
    }
}

// ------------------------------------------------------------- clear and grids

void TstEmployeePanel::clearPanel_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::newRow("ar") << Lang::Arabic;
    QTest::newRow("en") << Lang::English;
}

void TstEmployeePanel::clearPanel()
{
    QFETCH(Lang, lang);
    const bool ar = lang == Lang::Arabic;

    EmployeePanel panel(lang);
    // An employee's month on the panel.
    for (QComboBox *list : panel.findChildren<QComboBox *>()) {
        // The type lists are empty without a database. A made-up item lets them hold a choice, so
        // that finding -1 after the clearing shows it was removed and not merely absent from the
        // start.
        if (list->count() == 0)
            list->addItem(QStringLiteral("01 - x"));
        list->setCurrentIndex(0);
    }
    // setText() also works on read-only boxes, so totals and computed amounts are overwritten too.
    // Text3 is left as it is, and nothing is checked about it afterwards.
    for (QLineEdit *e : panel.findChildren<QLineEdit *>())
        if (e->objectName() != QLatin1String("Text3"))
            e->setText(QStringLiteral("05"));
    for (const char *n : {"Text4", "Label30", "Shape52", "Label28", "Shape71"})
        if (QWidget *x = named(&panel, QString::fromLatin1(n)))
            x->show();
    const QString update = ar ? QStringLiteral("cmd_update_emp") : QStringLiteral("cmd_update");
    named(&panel, QStringLiteral("cmd_save_empdata"))->setEnabled(true);
    named(&panel, update)->setEnabled(true);
    for (const char *n : {"MSFlexGrid1", "MSFlexGrid2"}) {
        auto *g = named<ui::Grid>(&panel, QString::fromLatin1(n));
        // Four rows with a filled first item, so both the cut back to two rows and the emptying of
        // the remaining row can be seen below.
        g->setRowCount(4);
        g->setCell(1, 1, QStringLiteral("01 - x"));
        g->setCell(1, 2, QStringLiteral("100.00"));
    }

    panel.clear_emp_panel();

    const auto text = [&](const char *n) { return shown(named(&panel, QString::fromLatin1(n))); };
    QCOMPARE(text("txt_emp_num"), QString());
    QCOMPARE(text("txt_emp_name"), QString());
    for (const char *n : {"cmb_sector", "Combo1", "Combo2", "cmb_job_kind", "cmb_currency", "cmb_erad_type",
                          "cmb_esteqta3_type", "cmb_period"})
        QVERIFY2(named<QComboBox>(&panel, QString::fromLatin1(n))->currentIndex() == -1, n);
    // The month and year of work stay for the next employee.
    QCOMPARE(text("cmb_month"), QStringLiteral("1"));
    QCOMPARE(text("cmb_year"), QStringLiteral("2005"));
    QCOMPARE(text("txt_emp_basic_sal"), QStringLiteral("00.00"));
    for (const char *n : {"txt_erad_amount", "txt_erad_egmaly", "txt_esteqta3_amount", "txt_box", "txt_percent",
                          "txt_safy", "txt_profit", "txt_we3aa", "txt_tax_amount", "Text1"})
        QVERIFY2(text(n) == QLatin1String("0.00"), n);
    // These two go back to their starting amounts rather than to zero, the same values startState
    // expects on a new panel.
    QCOMPARE(text("txt_esteqta3_egmaly"), QStringLiteral("333.33"));
    QCOMPARE(text("txt_e3faa"), QStringLiteral("416.66"));
    for (const char *n : {"MSFlexGrid1", "MSFlexGrid2"}) {
        auto *g = named<ui::Grid>(&panel, QString::fromLatin1(n));
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->cell(1, 1), QString());
        QCOMPARE(g->cell(1, 2), QString());
        QCOMPARE(g->cell(0, 2), ar ? u("قيمته") : QStringLiteral("amount"));
    }
    for (const QString &n : ar ? QStringList{"Text4", "Label30", "Shape52"} : QStringList{"Text4", "Label28", "Shape71"})
        QVERIFY2(named(&panel, n)->isHidden(), qPrintable(n));
    // Only the English window empties the leave month and locks the master
    // record's commands.
    QCOMPARE(text("Text4"), ar ? QStringLiteral("05") : QString());
    QCOMPARE(named(&panel, QStringLiteral("cmd_save_empdata"))->isEnabled(), ar);
    QCOMPARE(named(&panel, update)->isEnabled(), ar);
}

void TstEmployeePanel::grids_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QStringList>("headers");

    QTest::newRow("ar revenue") << Lang::Arabic << 1 << "MSFlexGrid1" << "MSFlexGrid2"
                                << QStringList{u("م"), u("الايـــراد"), u("قيمته")};
    QTest::newRow("ar deduction") << Lang::Arabic << 2 << "MSFlexGrid2" << "MSFlexGrid1"
                                  << QStringList{u("م"), u("الاستقطـــاع"), u("قيمته")};
    QTest::newRow("en revenue") << Lang::English << 1 << "MSFlexGrid1" << "MSFlexGrid2"
                                << QStringList{"S", "Revenue", "amount"};
    QTest::newRow("en deduction") << Lang::English << 2 << "MSFlexGrid2" << "MSFlexGrid1"
                                  << QStringList{"S", "Deduction", "amount"};
}

void TstEmployeePanel::grids()
{
    QFETCH(Lang, lang);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(QStringList, headers);

    EmployeePanel panel(lang);
    auto *g = named<ui::Grid>(&panel, name);
    auto *og = named<ui::Grid>(&panel, other);
    QVERIFY(g && og);
    // A failing QCOMPARE returns only from the function it stands in, here the lambda. The test
    // itself carries on, so it asks currentTestFailed() after the later calls and stops there.
    const auto check = [&] {
        QCOMPARE(g->rowCount(), 2);
        const int twips[3] = {500, 3000, 1900};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(g->columnWidthTwips(c), twips[c]);
            QCOMPARE(g->columnWidth(c), ui::px(twips[c]));
            QCOMPARE(g->cell(0, c), headers[c]);
            QCOMPARE(g->item(0, c)->textAlignment(), int(Qt::AlignCenter));
        }
    };
    // Damages row count, widths and first item row at once. The header is not touched, which is
    // why the init_grid part overwrites a header cell separately.
    const auto spoil = [](ui::Grid *grid) {
        grid->setRowCount(5);
        for (int c = 0; c < 3; ++c) {
            grid->setColumnWidthTwips(c, 100);
            grid->setCell(1, c, QStringLiteral("x"));
        }
    };

    // Laid out at once, and again by init_grid whatever the grid showed.
    check();
    spoil(g);
    g->setCell(0, 1, QStringLiteral("x"));
    panel.init_grid(kind);
    check();
    if (QTest::currentTestFailed())
        return;

    // Emptied down to the header and the trailing row; the other grid stays.
    spoil(g);
    spoil(og);
    // The same check as after init_grid: clearing must also bring back the column widths, not just
    // remove the items.
    panel.clear_grid(kind);
    check();
    if (QTest::currentTestFailed())
        return;
    for (int c = 0; c < 3; ++c)
        QCOMPARE(g->cell(1, c), QString());
    // The other grid was spoiled in the same way and must still have its five rows and its "x",
    // which shows that the kind picks exactly one grid: 1 is MSFlexGrid1 and 2 is MSFlexGrid2.
    QCOMPARE(og->rowCount(), 5);
    QCOMPARE(og->cell(1, 1), QStringLiteral("x"));

    // Kinds other than the two item grids touch neither.
    panel.clear_grid(3);
    panel.init_grid(3);
    QCOMPARE(og->rowCount(), 5);
}

// ---------------------------------------------------------------- type lists

void TstEmployeePanel::typeLists_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typeName");

    // The windows read separate catalogue tables, with the _eng ones for English. The name of the
    // code column depends on revenue or deduction, not on the language.
    QTest::newRow("ar revenue") << Lang::Arabic << "cmb_erad_type" << "eradat" << "erad_code" << u("بدل تجربة");
    QTest::newRow("ar deduction") << Lang::Arabic << "cmb_esteqta3_type" << "esteqaa" << "esteq_code" << u("اشتراك تجربة");
    QTest::newRow("en revenue") << Lang::English << "cmb_erad_type" << "eradat_eng" << "erad_code" << "Trial allowance";
    QTest::newRow("en deduction") << Lang::English << "cmb_esteqta3_type" << "esteqaa_eng" << "esteq_code"
                                  << "Trial dues";
}

void TstEmployeePanel::typeLists()
{
    QFETCH(Lang, lang);
    QFETCH(QString, list);
    QFETCH(QString, table);
    QFETCH(QString, code);
    QFETCH(QString, typeName);

    QTemporaryDir dir;
    db::Connection &c = db::Connection::app();
    c.open(testdb::install(dir.path()));
    // Code 05 comes back under a new name as the catalogue's last row: only a
    // list in code order shows it between 04 and 06. The name is in the
    // window's own catalogue only.
    c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, code), {QStringLiteral("05")});
    // Placeholders can stand for values only, so the table name is put into the text with arg()
    // while code and name are bound. The code is stored as the text "05", leading zero included.
    c.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(table), {QStringLiteral("05"), typeName});
    // Counted after the delete and insert, so the expected number follows the catalogue as
    // installed and need not be written here.
    const int rows = c.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).field(0).toInt();

    EmployeePanel panel(lang);
    auto *box = named<QComboBox>(&panel, list);
    QVERIFY(box);
    panel.fill_type_lists();
    // A choice made between the two fills must be gone after the second. The count then shows that
    // the old items were removed first, since appending would give twice the rows.
    box->setCurrentIndex(2);
    panel.fill_type_lists(); // refilled, not added to

    QCOMPARE(box->count(), rows);
    QCOMPARE(box->currentIndex(), -1);
    const int at = box->findText(QStringLiteral("05 - ") + typeName);
    // Above zero rather than merely found, because the next line reads the item before it. If 05
    // were last, itemText() past the end would return an empty string and the "06 - " check would
    // fail.
    QVERIFY(at > 0);
    QVERIFY(box->itemText(at - 1).startsWith(QLatin1String("04 - ")));
    QVERIFY(box->itemText(at + 1).startsWith(QLatin1String("06 - ")));
    QVERIFY(testdb::released(c));
}

void TstEmployeePanel::activationKeepsLoadedExemptionOnly_data()
{
    clearPanel_data();
}

void TstEmployeePanel::activationKeepsLoadedExemptionOnly()
{
    QFETCH(Lang, lang);

    EmployeePanel panel(lang);
    auto *exemption = named<QLineEdit>(&panel, QStringLiteral("txt_e3faa"));
    exemption->setText(QStringLiteral("625"));
    panel.windowActivated();
    // A value put straight into the box does not survive activation: 625 becomes 416.66 again, in
    // the Arabic and the English window alike.
    QCOMPARE(exemption->text(), QStringLiteral("416.66"));
}

// -------------------------------------------------------------- field rules

void TstEmployeePanel::fieldOrder_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("trailing");

    const QStringList head{"cmb_month", "cmb_year", "txt_emp_num", "txt_emp_name", "cmb_sector", "cmb_job_kind",
                           "Combo2", "Combo1", "cmb_period", "Text4", "txt_emp_basic_sal"};
    const QStringList items{"cmb_erad_type", "txt_erad_amount", "cmd_erad_add",
                            "cmb_esteqta3_type", "txt_esteqta3_amount", "cmd_esteqta3_add", "txt_box"};
    const QStringList tail{"cmd_erad_delete", "cmd_este_delete", "txt_erad_egmaly", "txt_esteqta3_egmaly",
                           "MSFlexGrid1", "MSFlexGrid2"};
    // The windows differ in three places: Arabic has its update command in the order and English
    // does not, Arabic keeps txt_e3faa after the items while English moves it to the trailing
    // fields, and Command1 and cmb_currency swap places.
    QTest::newRow("ar") << Lang::Arabic
                        << head + QStringList{"cmd_update_emp", "cmd_save_empdata"} + items +
                               QStringList{"txt_e3faa", "Text1", "txt_profit", "Command1", "cmb_currency"} + tail
                        << QStringList{};
    QTest::newRow("en") << Lang::English
                        << head + QStringList{"cmd_save_empdata"} + items +
                               QStringList{"Text1", "txt_profit", "cmb_currency", "Command1"} + tail
                        << QStringList{"txt_e3faa"};
}

void TstEmployeePanel::fieldOrder()
{
    QFETCH(Lang, lang);
    QFETCH(QStringList, order);
    QFETCH(QStringList, trailing);

    EmployeePanel panel(lang);
    QCOMPARE(names(panel.fieldOrder()), order);
    QCOMPARE(names(panel.trailingFields()), trailing);
}

void TstEmployeePanel::enterMovesOn_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("entered"); // typed, or set into a read-only box
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("next");

    const Lang A = Lang::Arabic, E = Lang::English;
    // Leaving the field completes the text: the number is filled with zeros to five digits, 7 to
    // 00007, and amounts get two decimals and at least two digits before the point, 5 to 05.00.
    QTest::newRow("ar number") << A << "txt_emp_num" << "7" << "00007" << "txt_emp_name";
    QTest::newRow("en number") << E << "txt_emp_num" << "7" << "00007" << "txt_emp_name";
    QTest::newRow("ar month list") << A << "cmb_month" << "" << "" << "cmb_year";
    QTest::newRow("en leave month") << E << "Text4" << "5" << "05" << "txt_emp_basic_sal";
    // The master record's commands are disabled and passed over.
    QTest::newRow("ar basic salary") << A << "txt_emp_basic_sal" << "1234.5" << "1234.50" << "cmb_erad_type";
    QTest::newRow("en basic salary") << E << "txt_emp_basic_sal" << "1234.5" << "1234.50" << "cmb_erad_type";
    QTest::newRow("ar item amount") << A << "txt_erad_amount" << "5" << "05.00" << "cmd_erad_add";
    QTest::newRow("ar paid") << A << "txt_box" << "7" << "07.00" << "txt_e3faa";
    QTest::newRow("en paid") << E << "txt_box" << "7" << "07.00" << "Text1";
    QTest::newRow("ar carried") << A << "Text1" << "5" << "05.00" << "txt_profit";
    // Here the text stays "5", while the Arabic row above turns the same entry into "05.00": this
    // box is completed on leaving in the Arabic window only.
    QTest::newRow("en carried") << E << "Text1" << "5" << "5" << "txt_profit";
    QTest::newRow("ar profit") << A << "txt_profit" << "3" << "03.00" << "Command1";
    QTest::newRow("en profit") << E << "txt_profit" << "3" << "03.00" << "cmb_currency";
    QTest::newRow("ar currency") << A << "cmb_currency" << "" << "" << "cmd_erad_delete";
    QTest::newRow("en currency") << E << "cmb_currency" << "" << "" << "Command1";
    QTest::newRow("en general exemption") << E << "txt_e3faa" << "5" << "05.00" << "cmb_month";
}

void TstEmployeePanel::enterMovesOn()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, entered);
    QFETCH(QString, after);
    QFETCH(QString, next);

    Window w(lang);
    // Leaving an empty year list brings up a message and keeps the focus there, as yearRequired
    // shows. A chosen year keeps that rule out of these rows.
    w.get<QComboBox>(QStringLiteral("cmb_year"))->setCurrentIndex(0);
    // The tax command as a loaded employee has it.
    w.get(QStringLiteral("Command1"))->setEnabled(true);
    QVERIFY(w.activate());
    QWidget *f = w.get(field);
    QVERIFY(f);
    // The leave month as a work period on pension shows it, in its frame.
    f->parentWidget()->show();
    f->show();
    f->setFocus();
    QTRY_VERIFY(f->hasFocus());
    if (auto *e = qobject_cast<QLineEdit *>(f)) {
        // Keys have no effect on a read-only box such as Text1, so its text is set directly. Other
        // boxes are emptied first, or the typed digits would mix with a start value such as 00.00.
        // For lists the entered column is not used.
        if (e->isReadOnly()) {
            e->setText(entered);
        } else {
            e->clear();
            typeText(e, entered);
        }
    }

    QTest::keyClick(f, Qt::Key_Return);
    QCOMPARE(shown(f), after);
    // Focus may arrive only after events are processed, and focusWidget() can be null until then.
    // Waiting here keeps the next line from reading a name through a null pointer.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), next);
}

void TstEmployeePanel::keys_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    const Lang A = Lang::Arabic, E = Lang::English;
    QTest::newRow("ar amount drops letters") << A << "txt_box" << "1a2b" << "12";
    QTest::newRow("en amount drops letters") << E << "txt_box" << "1a2b" << "12";
    QTest::newRow("en basic salary drops letters") << E << "txt_emp_basic_sal" << "1x2" << "12";
    QTest::newRow("ar name refuses alef with hamza below") << A << "txt_emp_name" << u("إ") << "";
    QTest::newRow("ar name takes letters and point") << A << "txt_emp_name" << u("م.ح") << u("م.ح");
    QTest::newRow("ar name refuses latin") << A << "txt_emp_name" << "ab" << "";
    // Each character is judged alone: "A", "b" and the point pass, the digit and the Arabic letter
    // are dropped, which leaves "Ab.".
    QTest::newRow("en name takes latin only") << E << "txt_emp_name" << u("Ab.1م") << "Ab.";
    // The letter is dropped without using up a place, then the length limit stops the input: 1, 2,
    // 3, 4 and 5 are kept, 6 and 7 refused.
    QTest::newRow("ar number five digits") << A << "txt_emp_num" << "12x34567" << "12345";
    QTest::newRow("ar leave month two digits") << A << "Text4" << "1x23" << "12";
    QTest::newRow("ar general exemption read-only") << A << "txt_e3faa" << "5" << "416.66";
    QTest::newRow("en general exemption editable") << E << "txt_e3faa" << "5" << "5";
    QTest::newRow("ar total read-only") << A << "txt_erad_egmaly" << "5" << "0.00";
}

void TstEmployeePanel::keys()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, text);

    // The window is not activated, since the key events go straight to the box. No field is left
    // either, so the text stays as typed: "5" here, where Enter in enterMovesOn makes it "05.00".
    Window w(lang);
    auto *e = w.get<QLineEdit>(field);
    QVERIFY(e);
    // A read-only box keeps its start value, and the row then expects exactly that value after
    // typing, for example 416.66.
    if (!e->isReadOnly())
        e->clear();
    typeText(e, typed);
    QCOMPARE(e->text(), text);
}

void TstEmployeePanel::yearRequired_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("ar empty") << Lang::Arabic << false << QStringList{u("من فضلك يجب ادخال السنة")};
    QTest::newRow("en empty") << Lang::English << false << QStringList{"Please enter the year"};
    QTest::newRow("ar chosen") << Lang::Arabic << true << QStringList{};
}

void TstEmployeePanel::yearRequired()
{
    QFETCH(Lang, lang);
    QFETCH(bool, chosen);
    QFETCH(QStringList, messages);

    Window w(lang);
    auto *year = w.get<QComboBox>(QStringLiteral("cmb_year"));
    if (chosen)
        year->setCurrentIndex(3);
    QVERIFY(w.activate());
    year->setFocus();
    QTRY_VERIFY(year->hasFocus());
    // Showing the window and moving the focus may already have raised messages. Emptying the
    // record here means that only those caused by the Tab key are compared.
    ui::MessageBox::clearShown();

    QTest::keyClick(year, Qt::Key_Tab);
    // A fixed wait instead of a QTRY check, because the "ar chosen" row must show that no message
    // turns up, and that cannot be seen by waiting for a condition to come true.
    QTest::qWait(50);
    QCOMPARE(ui::MessageBox::shown(), messages);
    // With a year chosen, Tab goes on to the next field in the order, txt_emp_num. Without one,
    // the focus must be back on the year list.
    QCOMPARE(QApplication::focusWidget(), chosen ? w.get(QStringLiteral("txt_emp_num")) : static_cast<QWidget *>(year));
}

// Creates the application object the widgets need and runs the slots. The .moc include after it is
// required because a Q_OBJECT class defined in a .cpp file has its generated code compiled in that
// same file.
QTEST_MAIN(TstEmployeePanel)
#include "tst_employee_panel.moc"
