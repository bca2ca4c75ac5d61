#include "app/mainwindow.h"

#include "app/menustrip.h"
#include "catalogue/typespanel.h"
#include "employee/employeepanel.h"
#include "employer/employerpanel.h"
#include "reports/detailreport.h"
#include "reports/totalsreport.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/geometry.h"
#include "ui/labelbutton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace app {

using i18n::Lang;

namespace {

constexpr const char *kProgramWindow = "varnethProgramWindow";

// A large blue underlined label of the choices and the reports menu.
ui::LabelButton *bigLabel(QWidget *parent, const char *name, const i18n::Text &text, Lang lang)
{
    auto *l = new ui::LabelButton(QString::fromLatin1(name), text.in(lang), parent);
    QFont f = l->font();
    f.setPointSize(20);
    f.setBold(true);
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 200));
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

void markProgramWindow(QWidget *window)
{
    window->setProperty(kProgramWindow, true);
}

MainWindow::MainWindow(Lang lang, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_lang(lang)
{
    const bool ar = lang == Lang::Arabic;
    if (ar && m_qtArabic.load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtArabic);
    setObjectName(i18n::kMainObjectName.in(lang));
    setWindowTitle(i18n::kMainCaption.in(lang));
    setLayoutDirection(ar ? Qt::RightToLeft : Qt::LeftToRight);
    markProgramWindow(this);
    setFixedSize(ar ? QSize(ui::px(13305), ui::px(10440)) : QSize(ui::px(13185), ui::px(10425)));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(235, 240, 250));
    setPalette(pal);

    m_strip = new MenuStrip(lang, this);
    m_strip->setGeometry(ar ? ui::px(11160) : 0, 0, ar ? ui::px(2175) : ui::px(2055), height());

    // The work area: every panel starts at the same place, one shown at a time.
    const int left = ar ? 0 : ui::px(2040);
    auto placePanel = [&](QWidget *p) {
        p->setGeometry(left, 0, ui::px(11175), height());
        p->hide();
    };
    m_employee = new employee::EmployeePanel(lang, this);
    m_employer = new employer::EmployerPanel(lang, this);
    m_types = new catalogue::TypesPanel(lang, this);
    m_reportsPanel = new ui::Panel(QStringLiteral("pic_reports"), this);
    m_choices = new QWidget(this);
    m_choices->setObjectName(QStringLiteral("pic_choices"));
    for (QWidget *p : {static_cast<QWidget *>(m_employee), static_cast<QWidget *>(m_employer),
                       static_cast<QWidget *>(m_types), static_cast<QWidget *>(m_reportsPanel), m_choices})
        placePanel(p);

    auto *choices = new QVBoxLayout(m_choices);
    choices->addStretch(2);
    auto *dataEntry = bigLabel(m_choices, "lbl_data_entry", i18n::kChoiceDataEntry, lang);
    auto *taxCalc = bigLabel(m_choices, "lbl_calc_tax", i18n::kChoiceTax, lang);
    choices->addWidget(dataEntry);
    choices->addSpacing(40);
    choices->addWidget(taxCalc);
    choices->addStretch(3);
    connect(dataEntry, &ui::LabelButton::clicked, this, &MainWindow::dataEntryClicked);
    connect(taxCalc, &ui::LabelButton::clicked, this, &MainWindow::taxCalculationClicked);

    auto *reports = new QVBoxLayout(m_reportsPanel);
    reports->addStretch(2);
    auto *detail = bigLabel(m_reportsPanel, "lbl_detail_report", i18n::kReportDetail, lang);
    auto *totals = bigLabel(m_reportsPanel, "lbl_totals_report", i18n::kReportTotals, lang);
    reports->addWidget(detail);
    reports->addSpacing(40);
    reports->addWidget(totals);
    reports->addStretch(3);
    connect(detail, &ui::LabelButton::clicked, this, &MainWindow::detailReportRequested);
    connect(totals, &ui::LabelButton::clicked, this, &MainWindow::totalsReportRequested);
    connect(this, &MainWindow::detailReportRequested, this, [this] { openDetailReport(); });
    connect(this, &MainWindow::totalsReportRequested, this, [this] { openTotalsReport(); });
    // The print command of the employer level's tax view: the month's totals.
    connect(m_employer, &employer::EmployerPanel::totalsReportRequested, this,
            [this](int month, int year) { openTotalsReport(month, month, year); });

    connect(m_strip->mainMenu(), &ui::LabelButton::clicked, this, &MainWindow::mainMenuClicked);
    connect(m_strip->employeeLevel(), &ui::LabelButton::clicked, this, &MainWindow::employeeLevelClicked);
    connect(m_strip->employerLevel(), &ui::LabelButton::clicked, this, &MainWindow::employerLevelClicked);
    connect(m_strip->reports(), &ui::LabelButton::clicked, this, &MainWindow::reportsClicked);
    connect(m_strip->exitEntry(), &ui::LabelButton::clicked, this, &MainWindow::exitAsked);
    connect(m_strip->other(), &ui::LabelButton::clicked, this, &MainWindow::otherClicked);

    // The field rules of the whole window, in its field order.
    m_rules = new ui::FieldRules(this);
    m_employee->registerFields(*m_rules);
    m_employer->registerFields(*m_rules);
    m_types->registerFields(*m_rules);
    m_rules->setOrder(m_employee->fieldOrder() + m_employer->fieldOrder() + m_employee->trailingFields()
                      + m_types->fieldOrder());

    // Window load.
    m_employee->init_grid(1);
    m_employee->init_grid(2);
    m_employer->init_dist_grid(1);
    m_employer->init_dist_grid(2);

    // Watches which window of the program becomes active.
    qApp->installEventFilter(this);

    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow()
{
    QCoreApplication::removeTranslator(&m_qtArabic);
}

// ------------------------------------------------------------ activation

void MainWindow::closeEvent(QCloseEvent *e)
{
    // The close box (or Alt+F4) leaves the program as the Exit entry does;
    // the window stays until the run ends.
    e->ignore();
    exitAsked();
}

void MainWindow::exitAsked()
{
    // A month carried on a panel and not saved, or a change typed and not
    // stored, is not lost unasked.
    if (m_employee->mayLeave() && m_employer->mayLeave())
        Q_EMIT exitRequested();
}

bool MainWindow::event(QEvent *e)
{
    if (e->type() == QEvent::Show && !m_shown) {
        // The first showing counts as an activation.
        m_shown = true;
        m_employee->windowActivated();
    }
    return QWidget::event(e);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto *active = static_cast<QWidget *>(watched);
        if (active->isWindow()) {
            // Back from another window of the program (a report window); the
            // closing of a message box is no activation.
            if (active == this && m_lastActive && m_lastActive != this && m_lastActive->property(kProgramWindow).toBool())
                m_employee->windowActivated();
            m_lastActive = active;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ------------------------------------------------------------ panels

void MainWindow::showEmployeePanel(bool show)
{
    if (show)
        m_employee->fill_type_lists();
    m_employee->setVisible(show);
}

void MainWindow::showChoices(bool show)
{
    m_choices->setVisible(show);
}

void MainWindow::showDataEntryView(bool show)
{
    if (show) {
        m_employer->fill_type_lists();
        m_employer->showDataEntryView();
    }
    m_employer->setVisible(show);
}

void MainWindow::showTaxView()
{
    m_employer->showTaxView();
    m_employer->show();
}

// ------------------------------------------------------------ menus

void MainWindow::Display_Menu(bool open)
{
    if (open) {
        m_strip->shiftLowerEntries(true);
        m_strip->animateLevelEntries(true);
        showEmployeePanel(false);
        showChoices(false);
    } else {
        showEmployeePanel(false);
        showChoices(false);
        m_strip->animateLevelEntries(false);
        m_strip->shiftLowerEntries(false);
    }
}

void MainWindow::closeLevels()
{
    if (m_employerOpen) {
        showChoices(false);
        m_employer->hide();
    }
    if (m_mainMenuOpen)
        Display_Menu(false);
    m_employerOpen = m_mainMenuOpen = false;
}

void MainWindow::Display_Reports_Menu(bool open)
{
    if (!open) {
        m_reportsPanel->hide();
        return;
    }
    closeLevels();
    if (m_otherOpen)
        Display_Other_Menu(false);
    m_otherOpen = false;
    m_reportsPanel->show();
    m_reportsPanel->raise();
}

void MainWindow::Display_Other_Menu(bool open)
{
    if (!open) {
        m_types->hide();
        m_types->clear_grid();
        return;
    }
    closeLevels();
    if (m_reportsOpen)
        Display_Reports_Menu(false);
    m_reportsOpen = false;
    m_types->show();
    m_types->raise();
    m_types->init_grid();
    m_types->fill_grid();
}

void MainWindow::mainMenuClicked()
{
    if (m_mainMenuOpen) {
        Display_Menu(false);
        m_mainMenuOpen = false;
        return;
    }
    if (m_reportsOpen) {
        Display_Reports_Menu(false);
        m_reportsOpen = false;
    }
    if (m_otherOpen) {
        Display_Other_Menu(false);
        m_otherOpen = false;
    }
    Display_Menu(true);
    m_mainMenuOpen = true;
}

void MainWindow::employeeLevelClicked()
{
    if (m_employerOpen) {
        showChoices(false);
        m_employer->hide();
    }
    m_employerOpen = false;
    if (m_employeeOpen) {
        showEmployeePanel(false);
        m_employeeOpen = false;
        return;
    }
    m_employee->clear_emp_panel();
    showEmployeePanel(true);
    if (QComboBox *month = m_employee->monthList())
        month->setFocus(Qt::OtherFocusReason);
    m_employeeOpen = true;
}

void MainWindow::employerLevelClicked()
{
    if (m_employeeOpen)
        showEmployeePanel(false);
    m_employeeOpen = false;
    if (m_employerOpen) {
        showChoices(false);
        m_employer->hide();
        m_employerOpen = false;
        return;
    }
    m_employer->clear_dist_panel();
    showChoices(true);
    m_employerOpen = true;
}

void MainWindow::dataEntryClicked()
{
    showChoices(false);
    showDataEntryView(true);
    if (m_lang == Lang::Arabic)
        if (QComboBox *month = m_employer->monthList())
            month->setFocus(Qt::OtherFocusReason);
}

void MainWindow::taxCalculationClicked()
{
    showChoices(false);
    showTaxView();
}

void MainWindow::reportsClicked()
{
    Display_Reports_Menu(!m_reportsOpen);
    m_reportsOpen = !m_reportsOpen;
}

void MainWindow::otherClicked()
{
    if (m_otherOpen) {
        Display_Other_Menu(false);
        m_otherOpen = false;
        return;
    }
    if (m_reportsOpen) {
        Display_Reports_Menu(false);
        m_reportsOpen = false;
    }
    Display_Other_Menu(true);
    m_otherOpen = true;
}

// ------------------------------------------------------------ reports

namespace {

// Shows a report window of the program: opened once, brought to the front
// while it is open; closing it deletes it.
template <typename Report>
Report *showReport(QPointer<Report> &report, MainWindow *main)
{
    if (report) {
        report->raise();
    } else {
        report = new Report(main->lang(), main);
        report->setAttribute(Qt::WA_DeleteOnClose);
        markProgramWindow(report);
        report->show();
    }
    report->activateWindow();
    return report;
}

} // namespace

reports::TotalsReport *MainWindow::totalsReport() const
{
    return m_totals;
}

reports::DetailReport *MainWindow::detailReport() const
{
    return m_detail;
}

reports::DetailReport *MainWindow::openDetailReport()
{
    return showReport(m_detail, this);
}

reports::TotalsReport *MainWindow::openTotalsReport()
{
    return showReport(m_totals, this);
}

void MainWindow::openTotalsReport(int fromMonth, int toMonth, int year)
{
    openTotalsReport()->prefill(fromMonth, toMonth, year);
}

} // namespace app
