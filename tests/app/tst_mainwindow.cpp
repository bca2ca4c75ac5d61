#include "app/mainwindow.h"
#include "app/menustrip.h"
#include "catalogue/typespanel.h"
#include "data/connection.h"
#include "employee/employeepanel.h"
#include "employer/employerpanel.h"
#include "support/clerk.h"
#include "support/testdb.h"
#include "ui/geometry.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using i18n::Lang;

static void langRows()
{
    QTest::addColumn<Lang>("lang");
    QTest::newRow("Arabic") << Lang::Arabic;
    QTest::newRow("English") << Lang::English;
}

class TstMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowFrame_data();
    void windowFrame();
    void mainMenuTwiceReturnsEveryEntry_data();
    void mainMenuTwiceReturnsEveryEntry();
    void employeeThenEmployerLeavesOnlyTheChoices_data();
    void employeeThenEmployerLeavesOnlyTheChoices();
    void taxViewThenDataEntryShowsTheFieldsAgain_data();
    void taxViewThenDataEntryShowsTheFieldsAgain();
    void reportsCollapsesTheOpenMainMenu_data();
    void reportsCollapsesTheOpenMainMenu();
    void otherOpensTheTypesPanel_data();
    void otherOpensTheTypesPanel();
    void exitEndsTheRun_data() { langRows(); }
    void exitEndsTheRun();
    void noticeScrollsAndWraps_data() { langRows(); }
    void noticeScrollsAndWraps();
    void standardButtonsInTheWindowsLanguage_data() { langRows(); }
    void standardButtonsInTheWindowsLanguage();
    void messageBoxFrame_data() { langRows(); }
    void messageBoxFrame();
    void pickListsReadInTheWindowsDirection_data() { langRows(); }
    void pickListsReadInTheWindowsDirection();
    void returnFromAProgramWindowIsAnActivation_data() { langRows(); }
    void returnFromAProgramWindowIsAnActivation();

private:
    template <class T = QWidget>
    T *find(const char *name) const
    {
        T *w = m_w->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    void click(const char *name);
    QMap<QString, QRect> stripGeometry() const;

    QTemporaryDir *m_dir = nullptr;
    app::MainWindow *m_w = nullptr;
};

void TstMainWindow::initTestCase()
{
    ui::MessageBox::setRecording(true);
}

void TstMainWindow::init()
{
    m_dir = new QTemporaryDir();
    db::Connection::app().open(testdb::install(m_dir->path()));
    QFETCH(Lang, lang);
    m_w = new app::MainWindow(lang);
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
}

void TstMainWindow::cleanup()
{
    delete m_w;
    db::Connection::app().close();
    delete m_dir;
    ui::MessageBox::clearShown();
}

void TstMainWindow::click(const char *name)
{
    QWidget *w = find(name);
    QVERIFY2(w && w->isVisible(), name);
    QTest::mouseClick(w, Qt::LeftButton);
}

QMap<QString, QRect> TstMainWindow::stripGeometry() const
{
    QMap<QString, QRect> g;
    for (QWidget *w : m_w->menuStrip()->findChildren<QWidget *>())
        if (!w->objectName().isEmpty())
            g.insert(w->objectName() + (w->isVisible() ? "+" : "-"), w->geometry());
    return g;
}

void TstMainWindow::windowFrame_data() { langRows(); }

void TstMainWindow::windowFrame()
{
    QFETCH(Lang, lang);
    const bool ar = lang == Lang::Arabic;
    QCOMPARE(m_w->size(), ar ? QSize(887, 696) : QSize(879, 695));
    QCOMPARE(m_w->layoutDirection(), ar ? Qt::RightToLeft : Qt::LeftToRight);
    // A close box, which leaves the program, and no minimise or maximise box.
    QVERIFY(clerk::titleAndCloseOnly(m_w));
    // The strip on the right in Arabic, on the left in English; the panels beside it.
    QCOMPARE(m_w->menuStrip()->x(), ar ? ui::px(11160) : 0);
    QCOMPARE(m_w->employeePanel()->x(), ar ? 0 : ui::px(2040));
    QCOMPARE(m_w->employeePanel()->width(), ui::px(11175));
    for (const char *name : {"lbl_main_menu", "lbl_Reports", "lbl_exit", "lbl_help_menu"}) {
        QVERIFY2(find(name)->isVisible(), name);
        QCOMPARE(find(name)->cursor().shape(), Qt::BitmapCursor);
    }
    QVERIFY(!find("lbl_emp_data")->isVisible());
}

void TstMainWindow::mainMenuTwiceReturnsEveryEntry_data() { langRows(); }

void TstMainWindow::mainMenuTwiceReturnsEveryEntry()
{
    QFETCH(Lang, lang);
    const bool ar = lang == Lang::Arabic;
    const auto before = stripGeometry();
    click("lbl_main_menu");
    QVERIFY(m_w->mainMenuOpen());
    // Open: the lower entries 1500 twips down, the level entries 500 high.
    QCOMPARE(find("lbl_Reports")->y(), ui::px(ar ? 4260 : 4380));
    QCOMPARE(find("lbl_exit")->y(), ui::px(ar ? 4860 : 4980));
    QCOMPARE(find("lbl_help_menu")->y(), ui::px(ar ? 7740 : 7500));
    for (const char *name : {"lbl_emp_data", "lbl_dist_data"}) {
        QVERIFY(find(name)->isVisible());
        QCOMPARE(find(name)->height(), ui::px(500));
    }
    QCOMPARE(find("lbl_dist_data")->y(), ui::px(ar ? 3360 : 3480));
    click("lbl_main_menu");
    QVERIFY(!m_w->mainMenuOpen());
    QCOMPARE(stripGeometry(), before);
}

void TstMainWindow::employeeThenEmployerLeavesOnlyTheChoices_data() { langRows(); }

void TstMainWindow::employeeThenEmployerLeavesOnlyTheChoices()
{
    click("lbl_main_menu");
    click("lbl_emp_data");
    QVERIFY(m_w->employeePanel()->isVisible());
    QVERIFY(m_w->employeePanelOpen());
    click("lbl_dist_data");
    QVERIFY(!m_w->employeePanel()->isVisible());
    QVERIFY(!m_w->employerPanel()->isVisible());
    QVERIFY(find("lbl_data_entry")->isVisible());
    QVERIFY(find("lbl_calc_tax")->isVisible());
    QVERIFY(m_w->employerOpen());
    QVERIFY(!m_w->employeePanelOpen());
    // Employer level again closes the choices.
    click("lbl_dist_data");
    QVERIFY(!find("lbl_data_entry")->isVisible());
    QVERIFY(!m_w->employerOpen());
}

void TstMainWindow::taxViewThenDataEntryShowsTheFieldsAgain_data() { langRows(); }

void TstMainWindow::taxViewThenDataEntryShowsTheFieldsAgain()
{
    QFETCH(Lang, lang);
    const char *update = lang == Lang::Arabic ? "cmd_update_dist" : "cmd_updatedist";
    click("lbl_main_menu");
    click("lbl_dist_data");
    click("lbl_calc_tax");
    QVERIFY(!find("lbl_calc_tax")->isVisible());
    QVERIFY(find("cmd_calculate_tax")->isVisible());
    for (const char *name : {"txt_basic_sal", "cmb_basic_insurance", "cmb_var_insurance", update})
        QVERIFY2(!find(name)->isVisible(), name);
    click("lbl_dist_data"); // closes the employer level
    click("lbl_dist_data"); // and opens its choices again
    click("lbl_data_entry");
    for (const char *name : {"txt_basic_sal", "cmb_basic_insurance", "cmb_var_insurance", update})
        QVERIFY2(find(name)->isVisible(), name);
    QVERIFY(!find("cmd_calculate_tax")->isVisible());
    // The type pick lists were reloaded from the window's catalogue.
    QCOMPARE(find<QComboBox>("cmb_irad")->count(), 23);
    if (lang == Lang::Arabic)
        QCOMPARE(QApplication::focusWidget(), find("cmb_dist_month"));
}

void TstMainWindow::reportsCollapsesTheOpenMainMenu_data() { langRows(); }

void TstMainWindow::reportsCollapsesTheOpenMainMenu()
{
    const auto collapsed = stripGeometry();
    click("lbl_main_menu");
    click("lbl_emp_data");
    click("lbl_Reports");
    QVERIFY(!m_w->mainMenuOpen());
    QVERIFY(m_w->reportsOpen());
    QCOMPARE(stripGeometry(), collapsed);
    QVERIFY(find("lbl_detail_report")->isVisible());
    QVERIFY(find("lbl_totals_report")->isVisible());
    QVERIFY(!m_w->employeePanel()->isVisible());
    // Main menu closes the reports menu before opening.
    click("lbl_main_menu");
    QVERIFY(!m_w->reportsOpen());
    QVERIFY(!find("lbl_detail_report")->isVisible());
}

void TstMainWindow::otherOpensTheTypesPanel_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("way");
    for (const Lang lang : {Lang::Arabic, Lang::English})
        for (const char *way : {"click", "Tab, Return", "Tab, Space", "Tab, Enter"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang == Lang::Arabic ? "ar" : "en", way)))
                << lang << QString::fromLatin1(way);
}

// The Other entry opens the additional types panel, filled, and closes it
// again, by mouse or from the keyboard as every entry of the strip; it
// stays whole above the notice while the main menu is open.
void TstMainWindow::otherOpensTheTypesPanel()
{
    QFETCH(QString, way);
    QWidget *other = find("lbl_help_menu");
    const auto press = [&] {
        if (way == "click") {
            click("lbl_help_menu");
            return;
        }
        find("lbl_exit")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), other);
        QTest::keyClick(other, way.endsWith("Return") ? Qt::Key_Return : way.endsWith("Space") ? Qt::Key_Space
                                                                                                : Qt::Key_Enter);
    };
    click("lbl_main_menu");
    QVERIFY(m_w->mainMenuOpen());
    m_w->menuStrip()->setNoticeTop(7905); // the notice at its highest
    QWidget *notice = find("lbl_notice");
    const QRect overlap = QRect(other->mapFrom(m_w->menuStrip(), notice->pos()), notice->size()) & other->rect();
    QVERIFY(overlap.isEmpty() || other->visibleRegion().intersected(overlap) == QRegion(overlap));

    press();
    QVERIFY(m_w->otherOpen());
    QVERIFY(!m_w->mainMenuOpen());
    QVERIFY(m_w->typesPanel()->isVisible());
    QCOMPARE(find<QLineEdit>("txt_other_erad_code")->text(), QString("23"));
    QVERIFY(find<ui::Grid>("MSFlexGrid3")->rowCount() > 2);

    press();
    QVERIFY(!m_w->otherOpen());
    QVERIFY(!m_w->typesPanel()->isVisible());
}

void TstMainWindow::exitEndsTheRun()
{
    QSignalSpy exit(m_w, &app::MainWindow::exitRequested);
    // The close box (or Alt+F4) leaves the program the way Exit does: the
    // window stays until the run ends.
    QVERIFY(!m_w->close());
    QVERIFY(m_w->isVisible());
    QCOMPARE(exit.size(), 1);
    click("lbl_exit");
    QCOMPARE(exit.size(), 2);
}

void TstMainWindow::noticeScrollsAndWraps()
{
    app::MenuStrip *strip = m_w->menuStrip();
    auto *timer = strip->findChild<QTimer *>("tmr_notice");
    // No more than 60 ticks a second, at a steady pace.
    QVERIFY(timer->isActive());
    QVERIFY(timer->interval() * 60 >= 1000);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);

    // From the bottom a whole pixel up each tick, to 7905 twips, and back.
    QWidget *notice = find("lbl_notice");
    strip->setNoticeTop(10320);
    QCOMPARE(notice->y(), ui::px(10320));
    int ticks = 0;
    while (strip->noticeTop() != 7905 && ticks < 3000) {
        const int y = notice->y();
        strip->scrollNotice();
        ++ticks;
        QCOMPARE(notice->y(), y - 1);
    }
    QCOMPARE(notice->y(), ui::px(7905));
    QCOMPARE(ticks, ui::px(10320) - ui::px(7905));
    strip->scrollNotice();
    QCOMPARE(strip->noticeTop(), 10320);
    QCOMPARE(notice->y(), ui::px(10320));
}

namespace {

bool hasArabicLetters(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

} // namespace

// Qt's own buttons speak the window's language; in Arabic they carry no
// mnemonic, whose underline would split the joined letters ("ن&عم").
void TstMainWindow::standardButtonsInTheWindowsLanguage()
{
    QFETCH(Lang, lang);
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No | QMessageBox::Save, m_w);
    QFileDialog save(m_w);
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    QList<QAbstractButton *> buttons = box.buttons();
    for (QDialogButtonBox *b : save.findChildren<QDialogButtonBox *>())
        buttons += b->buttons();
    QCOMPARE(buttons.size(), 7);
    for (const QAbstractButton *button : buttons) {
        const QString caption = button->text();
        QVERIFY2(hasArabicLetters(caption) == (lang == Lang::Arabic), qPrintable(caption));
        if (lang == Lang::Arabic)
            QVERIFY2(!caption.contains(QLatin1Char('&')), qPrintable(caption));
    }
}

// The program's message boxes read in the window's direction, show their
// title whole and offer no minimise or maximise box.
void TstMainWindow::messageBoxFrame()
{
    QFETCH(Lang, lang);
    const QString title = lang == Lang::Arabic ? QString::fromUtf8("حفظ بيانات الموظف قبل الانتقال إلى الشهر التالى؟")
                                               : QStringLiteral("Save the employee's data before the next month?");
    const std::unique_ptr<QMessageBox> boxes[] = {
        ui::MessageBox::build(m_w, QStringLiteral("x")),
        ui::MessageBox::build(m_w, QStringLiteral("?"), ui::MessageBox::Kind::Question, title),
        ui::MessageBox::build(m_w, QStringLiteral("!"), ui::MessageBox::Kind::Confirmation),
    };
    for (const auto &box : boxes) {
        QCOMPARE(box->layoutDirection(), m_w->layoutDirection());
        const Qt::WindowFlags flags = box->windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint); // the title bar holds only what is asked for
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        for (const QAbstractButton *button : box->buttons())
            QVERIFY2(lang == Lang::English || !button->text().contains(QLatin1Char('&')), qPrintable(button->text()));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QFont bold = box->font();
        bold.setBold(true);
        QVERIFY2(box->width() >= QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100,
                 qPrintable(box->windowTitle()));
        box->hide();
    }
    QCOMPARE(boxes[1]->windowTitle(), title);
    // A confirmation offers Yes and No, and Enter or Escape answers No.
    QCOMPARE(boxes[2]->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(boxes[2]->defaultButton(), boxes[2]->button(QMessageBox::No));
    QCOMPARE(boxes[2]->escapeButton(), boxes[2]->button(QMessageBox::No));
}

void TstMainWindow::pickListsReadInTheWindowsDirection()
{
    QFETCH(Lang, lang);
    const Qt::LayoutDirection direction = lang == Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight;
    const QList<QComboBox *> lists = m_w->findChildren<QComboBox *>();
    QVERIFY(lists.size() > 10);
    for (QComboBox *list : lists) {
        QCOMPARE(list->layoutDirection(), direction);
        // The drop-down, a window of its own, too.
        QCOMPARE(list->view()->layoutDirection(), direction);
        QCOMPARE(list->view()->window()->layoutDirection(), direction);
    }
}

void TstMainWindow::returnFromAProgramWindowIsAnActivation()
{
    click("lbl_main_menu");
    click("lbl_emp_data");
    auto *e3faa = find<QLineEdit>("txt_e3faa");
    QCOMPARE(e3faa->text(), QString("416.66"));

    QWidget report;
    app::markProgramWindow(&report);
    QWidget other; // a message box, or any window that is not the program's
    for (QWidget *w : {&report, &other}) {
        e3faa->setText("999");
        w->show();
        QApplication::setActiveWindow(w);
        QTRY_COMPARE(QApplication::activeWindow(), w);
        w->hide();
        QApplication::setActiveWindow(m_w);
        QTRY_COMPARE(QApplication::activeWindow(), m_w);
        QCOMPARE(e3faa->text(), QString(w == &report ? "416.66" : "999"));
    }
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
