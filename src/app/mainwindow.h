#pragma once
// The main window of the run, in the language chosen on the splash: the menu
// strip down one side and the work panels, shown one at a time.

#include <QPointer>
#include <QWidget>

#include "app/qtarabic.h"
#include "i18n/texts.h"

namespace ui {
class FieldRules;
class LabelButton;
class Panel;
} // namespace ui
namespace employee {
class EmployeePanel;
}
namespace employer {
class EmployerPanel;
}
namespace catalogue {
class TypesPanel;
}
namespace reports {
class TotalsReport;
class DetailReport;
} // namespace reports

namespace app {

class MenuStrip;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(i18n::Lang lang, QWidget *parent = nullptr);
    ~MainWindow() override;
    i18n::Lang lang() const { return m_lang; }

    // The navigation flags.
    bool mainMenuOpen() const { return m_mainMenuOpen; }
    bool employeePanelOpen() const { return m_employeeOpen; }
    bool employerOpen() const { return m_employerOpen; }
    bool reportsOpen() const { return m_reportsOpen; }
    bool otherOpen() const { return m_otherOpen; }

    MenuStrip *menuStrip() const { return m_strip; }
    employee::EmployeePanel *employeePanel() const { return m_employee; }
    employer::EmployerPanel *employerPanel() const { return m_employer; }
    catalogue::TypesPanel *typesPanel() const { return m_types; }
    ui::FieldRules *fieldRules() const { return m_rules; }

    void Display_Menu(bool open);
    void Display_Reports_Menu(bool open);
    void Display_Other_Menu(bool open);

    // The menu entries and the labels of the choices and reports panels.
    void mainMenuClicked();
    void employeeLevelClicked();
    void employerLevelClicked();
    void dataEntryClicked();
    void taxCalculationClicked();
    void reportsClicked();
    void otherClicked();

    // The report windows of the window's language, beside it. A report
    // window that is open already comes to the front.
    reports::DetailReport *openDetailReport();
    reports::TotalsReport *openTotalsReport();
    reports::TotalsReport *totalsReport() const;
    reports::DetailReport *detailReport() const;

public Q_SLOTS:
    // The totals report prefilled with the range of months of the year; it
    // starts when the clerk leaves its year field.
    void openTotalsReport(int fromMonth, int toMonth, int year);

Q_SIGNALS:
    // Exit was chosen, or the window's close box: the run ends at once.
    void exitRequested();
    void detailReportRequested();
    void totalsReportRequested();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // Exit or the close box: the run ends, unless the clerk keeps a carried
    // month that waits for Save.
    void exitAsked();

private:
    void showEmployeePanel(bool show);
    void showChoices(bool show);
    void showDataEntryView(bool show);
    void showTaxView();
    // Opening the reports menu or the additional types panel first closes
    // the employer level and the main menu.
    void closeLevels();

    i18n::Lang m_lang;
    // Qt's own Arabic texts of its standard dialogs (the buttons of the
    // message boxes), in force while the Arabic window lives; with them the
    // program reads right to left, drop-downs and dialogs included. They
    // carry no mnemonics (qtarabic.h).
    QtArabicTexts m_qtArabic;
    MenuStrip *m_strip;
    employee::EmployeePanel *m_employee;
    employer::EmployerPanel *m_employer;
    catalogue::TypesPanel *m_types;
    QWidget *m_choices;
    ui::Panel *m_reportsPanel;
    ui::FieldRules *m_rules;
    QPointer<reports::TotalsReport> m_totals;
    QPointer<reports::DetailReport> m_detail;

    bool m_mainMenuOpen = false;
    bool m_employeeOpen = false;
    bool m_employerOpen = false;
    bool m_reportsOpen = false;
    bool m_otherOpen = false;

    // The program's window that was active before this one, to tell a
    // return from a report window from the closing of a message box.
    QPointer<QWidget> m_lastActive;
    bool m_shown = false;
};

// Marks a window of the program whose closing gives the focus back to the
// main window as a return (the report windows).
void markProgramWindow(QWidget *window);

} // namespace app
