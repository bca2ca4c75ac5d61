#pragma once
// What the two report windows share: the white window of the language with
// its emblem, placing in twips, the commands at the foot, the Back command,
// printing and saving a page as PDF, and the messages that follow.

#include "i18n/texts.h"
#include "ui/dialogs.h"

#include <QString>

#include <initializer_list>
#include <memory>

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {
class LabelButton;
struct Check;
} // namespace ui
namespace db {
class Error;
}

namespace reports {

class PrintJob;

// Sets up `window` as a report window of the language: object name, white
// background, right-to-left for Arabic. Returns the emblem for the caller to
// place in its top corner.
QLabel *setUpReportWindow(QWidget *window, const i18n::Text &objectName, i18n::Lang lang);

// A caption, bold, in the report's dark blue.
QLabel *reportCaption(QWidget *parent, const QString &name, const QString &text, int pointSize = 11);
// A command at the foot of a report window: a label that acts as a button.
ui::LabelButton *reportCommand(QWidget *parent, const QString &name, const QString &text);

// Back: the window that opened the report comes to the front, the report
// closes.
void goBack(QWidget *report);

// The printing of one report run: its pages go into one job of the
// program's printer, started by the first page (which, without a printer,
// asks where the PDF file goes, offering printedName()). Where the pages
// went to a PDF file instead of a printer, end() names the file in one
// message; where that file or its folder could not be written, it says so
// with the reason; after a cancelled choice of the file it says nothing.
class PrintRun {
public:
    PrintRun(QWidget *window, i18n::Lang lang);
    ~PrintRun();
    PrintRun(const PrintRun &) = delete;
    PrintRun &operator=(const PrintRun &) = delete;
    // The window's client area as it is shown now.
    void addPage();
    void end();

private:
    QWidget *m_window;
    i18n::Lang m_lang;
    std::unique_ptr<PrintJob> m_job;
};

// The name a printout of the window is offered under as a PDF file: the
// report and its month as the report's own Save as PDF names them
// ("totals-2025-04.pdf", "totals-2025-01-03.pdf" for months,
// "detail-00007-2025-04.pdf").
QString printedName(const QWidget *window);

// Prints the window's client area as a run of one page.
void printWindow(QWidget *window, i18n::Lang lang);

// The progress of a save by the command `command` (its caption titles the
// dialog), with a button that stops it; started by the caller.
class SaveProgress : public ui::Progress {
public:
    SaveProgress(QWidget *window, i18n::Lang lang, const i18n::Text &command);
};

// The message after a save into `path`: saved, or not saved with the
// `reason` in the system's words.
void reportSaved(QWidget *window, i18n::Lang lang, const QString &path, bool ok, const QString &reason);
// The same with the texts of another file than a report: `saved` or
// `notSaved`, each followed by the path.
void fileSaved(QWidget *window, i18n::Lang lang, const i18n::Text &saved, const i18n::Text &notSaved,
               const QString &path, bool ok, const QString &reason);
// A path inside a message, kept left to right within Arabic text.
QString isolated(const QString &path);

// What the report window says of a failing statement, in its language
// (ui/failure.h).
void statementFailed(QWidget *window, const db::Error &e);

// Puts the focus into `field` with its text selected once the focus change
// under way is done; `redirecting` is true meanwhile, so the leave checks of
// the field the focus comes from can stand aside.
void focusSelected(QLineEdit *field, bool &redirecting);

// The leave checks of a report field, in order: the first that fails shows
// its message and puts the focus into its field with the text selected (no
// field: the focus goes on where it went). True when none fails.
bool passLeaveChecks(QWidget *window, i18n::Lang lang, bool &redirecting, std::initializer_list<ui::Check> checks);

// A field's text read as a number, and whether it is empty or 0.
double fieldNumber(const QLineEdit *field);
bool fieldMissing(const QLineEdit *field);
// A year the reports refuse: one the program does not serve (before 2005, or
// after the year after the current one).
bool yearOutOfRange(double year);

} // namespace reports
