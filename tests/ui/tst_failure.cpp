// What a window says of a database's failure: the program's sentence in the
// window's language, the engine's words alone on the line after it.

#include "data/connection.h"
#include "ui/failure.h"

#include <QTest>
#include <QWidget>

#include <map>

using i18n::Lang;
using Kind = db::Error::Kind;

namespace {

const QString kServer = QStringLiteral("postgresql:///payroll?host=/run/pg");

// The server's name as a sentence holds it: whole, left to right.
QString isolated(const QString &name)
{
    return QChar(0x2066) + name + QChar(0x2069);
}

db::Error changed(db::Error::Changed what, const QStringList &key)
{
    db::Error e = db::Error::refusal(Kind::RecordChanged, QStringLiteral("PostgreSQL"), QStringLiteral("changed"), key);
    e.changed = what;
    return e;
}

// The failures of the table, by name.
const db::Error &sample(const QString &name)
{
    static const std::map<QString, db::Error> samples = {
        {"run under way", db::Error::refusal(Kind::RunUnderWay, QStringLiteral("PostgreSQL"),
                                             QStringLiteral("another tax run of 04/2025 is under way"), {"04", "2025"})},
        {"connection lost", db::Error::fromEngine(QStringLiteral("PostgreSQL"), kServer,
                                                  QStringLiteral("server closed the connection unexpectedly"),
                                                  Kind::ConnectionLost)},
        {"cannot open", db::Error::fromEngine(QStringLiteral("PostgreSQL"), kServer,
                                              QStringLiteral("role \"clerk\" does not exist"), Kind::CannotOpen)},
        {"server's refusal",
         db::Error::fromEngine(QStringLiteral("PostgreSQL"), kServer, QStringLiteral("ERROR: slices are locked"))},
        // An error of the file's engine names no database.
        {"file's engine", db::Error(QStringLiteral("SQLite"), QStringLiteral("disk I/O error"))},
        {"monthly record changed", changed(db::Error::Changed::Month, {"00007", "04", "2008"})},
        {"master record changed", changed(db::Error::Changed::Employee, {"00007"})},
    };
    return samples.at(name);
}

} // namespace

Q_DECLARE_METATYPE(i18n::Lang)

class TstFailure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void followsTheWindow();
};

void TstFailure::text_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("said");
    const auto u = [](const char *s) { return QString::fromUtf8(s); };
    const auto row = [](const char *error, Lang lang, const QString &said) {
        QTest::addRow("%s %s", lang == Lang::Arabic ? "ar" : "en", error) << QString::fromLatin1(error) << lang << said;
    };
    const QString server = isolated(kServer);
    row("run under way", Lang::Arabic, u("يجرى الآن حساب آخر لضريبة شهر 04/2025، ولم يحفظ شىء"));
    row("run under way", Lang::English, QStringLiteral("Another tax run of 04/2025 is under way; nothing was written"));
    row("connection lost", Lang::Arabic,
        u("انقطع الاتصال بالخادم ") + server + u("، ولم يحفظ شىء من هذا الأمر\nserver closed the connection unexpectedly"));
    row("connection lost", Lang::English,
        QStringLiteral("The connection to the server %1 was lost; nothing of the command was kept\n"
                       "server closed the connection unexpectedly").arg(server));
    row("cannot open", Lang::Arabic, u("تعذر فتح قاعدة البيانات ") + server + u("\nrole \"clerk\" does not exist"));
    row("cannot open", Lang::English,
        QStringLiteral("The database %1 cannot be opened\nrole \"clerk\" does not exist").arg(server));
    row("server's refusal", Lang::Arabic,
        u("تعذر على قاعدة البيانات ") + server + u(" تنفيذ الأمر\nERROR: slices are locked"));
    row("server's refusal", Lang::English,
        QStringLiteral("The database %1 could not carry out the command\nERROR: slices are locked").arg(server));
    row("file's engine", Lang::Arabic, u("تعذر على قاعدة البيانات تنفيذ الأمر\ndisk I/O error"));
    row("file's engine", Lang::English, QStringLiteral("The database could not carry out the command\ndisk I/O error"));
    row("monthly record changed", Lang::Arabic,
        u("تم تغيير السجل الشهرى للموظف رقم 00007 عن شهر 04/2008 من جهاز آخر بعد تحميله، ولم يحفظ التعديل"));
    row("monthly record changed", Lang::English,
        QStringLiteral("The monthly record of employee 00007 for 04/2008 was changed on another computer since it was "
                       "loaded, and the change was not saved"));
    row("master record changed", Lang::Arabic,
        u("تم تغيير البيانات الأساسية للموظف رقم 00007 من جهاز آخر بعد تحميلها، ولم يحفظ التعديل"));
    row("master record changed", Lang::English,
        QStringLiteral("The master record of employee 00007 was changed on another computer since it was loaded, and "
                       "the change was not saved"));
}

void TstFailure::text()
{
    QFETCH(QString, error);
    QFETCH(Lang, lang);
    QTEST(ui::failureText(sample(error), lang), "said");
}

// A window says it in its own language: the Arabic one runs right to left.
void TstFailure::followsTheWindow()
{
    const db::Error &busy = sample(QStringLiteral("run under way"));
    QWidget arabic, english;
    arabic.setLayoutDirection(Qt::RightToLeft);
    english.setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(ui::failureText(busy, &arabic), ui::failureText(busy, Lang::Arabic));
    QCOMPARE(ui::failureText(busy, &english), ui::failureText(busy, Lang::English));
}

QTEST_MAIN(TstFailure)
#include "tst_failure.moc"
