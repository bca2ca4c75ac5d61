#include "reports/reportwindow.h"

#include "data/connection.h"
#include "data/formats.h"
#include "i18n/report_texts.h"
#include "reports/printer.h"
#include "ui/checks.h"
#include "data/calendar.h"
#include "ui/emblem.h"
#include "ui/failure.h"
#include "ui/geometry.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace reports {

namespace {

const QColor kBlue(0, 0, 128);

// The message of a file or folder that could not be written: the text, the
// path, and on a line of its own the reason.
QString notWritten(const i18n::Text &text, i18n::Lang lang, const QString &path, const QString &reason)
{
    return text.in(lang) + isolated(path) + QLatin1Char('\n') + isolated(reason);
}

// The text of a field of the window; empty when it has none of the name.
QString fieldText(const QWidget *window, const char *name)
{
    const auto *field = window->findChild<QLineEdit *>(QLatin1String(name));
    return field ? field->text() : QString();
}

bool named(const QWidget *window, const i18n::Text &name)
{
    const QString n = window->objectName();
    return n == name.in(i18n::Lang::Arabic) || n == name.in(i18n::Lang::English);
}

} // namespace

QString printedName(const QWidget *window)
{
    namespace tx = i18n::report;
    // A field left empty leaves its part out. Both report windows name
    // their month and year fields alike.
    using Form = QString (*)(const QString &);
    const auto part = [window](const char *field, Form form) { return form(fieldText(window, field)); };
    QStringList parts;
    if (named(window, tx::kDetailName)) {
        parts = {QStringLiteral("detail"), part("txt_emp_num", fmt::fiveDigits), part("txt_year_from", fmt::fourDigits),
                 part("txt_month_from", fmt::twoDigits)};
    } else if (named(window, tx::kTotalsName)) {
        const QString from = part("txt_month_from", fmt::twoDigits), to = part("txt_month_to", fmt::twoDigits);
        parts = {QStringLiteral("totals"), part("txt_year_from", fmt::fourDigits), from, to == from ? QString() : to};
    } else {
        parts = {QStringLiteral("printout")};
    }
    parts.removeAll(QString());
    return parts.join(QLatin1Char('-')) + QStringLiteral(".pdf");
}

QLabel *setUpReportWindow(QWidget *window, const i18n::Text &objectName, i18n::Lang lang)
{
    window->setObjectName(objectName.in(lang));
    window->setLayoutDirection(lang == i18n::Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
    window->setAutoFillBackground(true);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(p);

    auto *logo = new QLabel(window);
    logo->setObjectName(QStringLiteral("img_emblem"));
    logo->setFixedSize(ui::px(1200), ui::px(1200));
    logo->setPixmap(ui::emblem(logo->width(), logo->height(), kBlue));
    return logo;
}

QLabel *reportCaption(QWidget *parent, const QString &name, const QString &text, int pointSize)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(pointSize);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kBlue);
    l->setPalette(p);
    return l;
}

ui::LabelButton *reportCommand(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new ui::LabelButton(name, text, parent);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(12);
    f.setUnderline(true);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 200));
    b->setPalette(p);
    b->setAlignment(Qt::AlignCenter);
    return b;
}

void goBack(QWidget *report)
{
    if (QWidget *opener = report->parentWidget()) {
        opener->window()->raise();
        opener->window()->activateWindow();
    }
    report->close();
}

PrintRun::PrintRun(QWidget *window, i18n::Lang lang) : m_window(window), m_lang(lang) {}

PrintRun::~PrintRun() = default;

void PrintRun::addPage()
{
    if (!m_job)
        m_job = printer().start({m_window, m_lang, printedName(m_window)});
    m_job->addPage(m_window);
}

void PrintRun::end()
{
    if (!m_job)
        return;
    const JobEnd end = m_job->finish();
    m_job.reset();
    namespace tx = i18n::report;
    switch (end.outcome) {
    case JobEnd::Printed:
        break;
    case JobEnd::SavedAsPdf:
        ui::MessageBox::information(m_window, tx::kNoPrinter.in(m_lang) + isolated(end.path));
        break;
    case JobEnd::PdfNotSaved:
        ui::MessageBox::information(m_window, notWritten(tx::kNoPrinterNotSaved, m_lang, end.path, end.reason));
        break;
    case JobEnd::FolderNotMade:
        ui::MessageBox::information(m_window, notWritten(tx::kNoPrinterNoFolder, m_lang, end.path, end.reason));
        break;
    case JobEnd::Cancelled:
        break;
    }
}

void printWindow(QWidget *window, i18n::Lang lang)
{
    PrintRun run(window, lang);
    run.addPage();
    run.end();
}

SaveProgress::SaveProgress(QWidget *window, i18n::Lang lang, const i18n::Text &command)
    : ui::Progress(window, QStringLiteral("dlg_save_progress"), command.in(lang), i18n::report::kSaving.in(lang),
                   i18n::report::kStopSaving.in(lang))
{
}

void reportSaved(QWidget *window, i18n::Lang lang, const QString &path, bool ok, const QString &reason)
{
    fileSaved(window, lang, i18n::report::kSaved, i18n::report::kNotSaved, path, ok, reason);
}

void fileSaved(QWidget *window, i18n::Lang lang, const i18n::Text &saved, const i18n::Text &notSaved,
               const QString &path, bool ok, const QString &reason)
{
    ui::MessageBox::information(window, ok ? saved.in(lang) + isolated(path) : notWritten(notSaved, lang, path, reason));
}

QString isolated(const QString &path)
{
    return QChar(0x2066) + path + QChar(0x2069);
}

void statementFailed(QWidget *window, const db::Error &e)
{
    // In the report's language, which its direction shows.
    ui::MessageBox::information(window, ui::failureText(e, window));
}

void focusSelected(QLineEdit *field, bool &redirecting)
{
    QTimer::singleShot(0, field, [field, &redirecting] {
        redirecting = true;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        redirecting = false;
    });
}

bool passLeaveChecks(QWidget *window, i18n::Lang lang, bool &redirecting, std::initializer_list<ui::Check> checks)
{
    for (const ui::Check &c : checks) {
        if (!c.failed)
            continue;
        ui::MessageBox::information(window, c.message.in(lang));
        if (auto *field = qobject_cast<QLineEdit *>(c.focus))
            focusSelected(field, redirecting);
        return false;
    }
    return true;
}

double fieldNumber(const QLineEdit *field)
{
    return fmt::number(field->text());
}

bool fieldMissing(const QLineEdit *field)
{
    return field->text().isEmpty() || fieldNumber(field) == 0;
}

bool yearOutOfRange(double year)
{
    return year < calendar::kFirstYear || year > calendar::lastYear();
}

} // namespace reports
