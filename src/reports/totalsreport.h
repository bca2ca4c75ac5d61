#pragma once
// The totals report: for a range of months of one year, one line per
// employee with his revenues, deductions, amounts actually paid and tax,
// fifteen lines a page, each page offered for printing; the pages printed in
// one run make one print job. Started when the clerk leaves the year field
// forward (Tab or Enter); a click into another range field, or Shift+Tab
// back, is a change of the range and starts nothing. The page and last-page
// questions are asked in Arabic in both windows.

#include "i18n/texts.h"

#include <QWidget>

#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;

namespace ui {
class FieldRules;
class LabelButton;
struct Check;
} // namespace ui

namespace reports {

class CellGrid;

class TotalsReport : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLines = 15;
    static constexpr int kColumns = 6;

    explicit TotalsReport(i18n::Lang lang, QWidget *parent = nullptr);
    i18n::Lang lang() const { return m_lang; }

    // Fills the range with `month` as first and last month of `year`, the
    // days spanning the month, and puts the focus into the year field: the
    // report starts when the clerk leaves it forward.
    void prefill(int fromMonth, int toMonth, int year);

    void Fill_Report();
    void clear_form();

    // Every page of the last report started, into one PDF file the clerk
    // chooses; the page on the screen stays.
    void saveAsPdf();
    // The lines of the last report started, as CSV.
    void saveAsCsv();
    // Every page of the last report started, printed as one job without a
    // question per page; the page on the screen stays.
    void printAll();
    // Both saves show their progress (pages or lines) with a button that
    // stops them; a stopped save writes nothing and leaves a file of the
    // chosen name as it was.

    // The cell of a line (0 to 14) and column (0 serial ... 5 tax).
    QLabel *cell(int line, int column) const { return m_cells[line][column]; }
    // The grand totals' cell of a column (1 caption, 2 revenues ... 5 tax),
    // filled on the last page.
    QLabel *totalCell(int column) const { return m_totals[column]; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Save as PDF, Save as CSV and print all work on the range shown: on
    // once the report has been filled, off when the range is typed again.
    void enableWholeRangeCommands(bool enabled);
    bool arabic() const { return m_lang == i18n::Lang::Arabic; }
    void build();
    void registerFields();
    // The leave checks of the range fields.
    bool arabicYearLeft();
    // A day (1 to 31) or month (1 to 12) field of the English window.
    bool englishDayOrMonthLeft(QLineEdit *field, const i18n::Text &enter, const i18n::Text &invalid, int last);
    bool englishYearLeft();
    bool passes(std::initializer_list<ui::Check> checks);

    // Fills the report page by page from the range of the last start: the
    // first page warns of the months whose stored tax is stale, the last
    // holds the grand totals. After each filled page `pageDone(last)` is
    // asked whether to go on.
    void runPages(const std::function<bool(bool last)> &pageDone);
    // Runs every page into `addPage` (false stops) and puts the page that
    // was on the screen back.
    void runAllPages(const std::function<bool()> &addPage);
    void showPageNumber(int page);
    void stampPrintDate();
    QString suggestedName(const char *extension) const;
    // The lines of the range of the last start.
    int lineCount() const;

    i18n::Lang m_lang;
    ui::FieldRules *m_rules = nullptr;
    QLineEdit *m_dayFrom = nullptr;
    QLineEdit *m_monthFrom = nullptr;
    QLineEdit *m_dayTo = nullptr;
    QLineEdit *m_monthTo = nullptr;
    QLineEdit *m_year = nullptr;
    QLabel *m_pageNum = nullptr;
    QLabel *m_printDate = nullptr;
    ui::LabelButton *m_savePdf = nullptr;
    ui::LabelButton *m_saveCsv = nullptr;
    ui::LabelButton *m_printAll = nullptr;
    QLabel *m_staleWarning = nullptr;
    QLabel *m_totals[kColumns] = {};
    CellGrid *m_grid = nullptr;
    QLabel *m_cells[kLines][kColumns] = {};
    bool m_redirecting = false;
    // The year field was last left by Tab or Enter.
    bool m_yearLeftForward = false;

    // The range of the last start: months as two digits, year as four.
    QString m_from, m_to, m_forYear;
};

} // namespace reports
