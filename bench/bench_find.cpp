// Times the employee finder on a large employer, on the offscreen platform:
//
//   open       the box opened: the one read of every employee's number, name
//              and sector, the names folded, the box built and shown.
//   keystroke  one key typed into the box: the matches filtered in memory,
//              the list and its line shown again. Goal: under 50 ms.
//
//   bench_find [N] [ROUNDS]
//
// N employees (default 100000) with generated Arabic and Latin names are
// installed in a temporary folder. Each of ROUNDS rounds (default 5) opens
// the box and types a set of searches key by key, emptying the box between
// them (the emptying is a keystroke too: everyone matches again).

#include "employer.h"

#include "data/connection.h"
#include "data/schema.h"
#include "find/finder.h"
#include "i18n/texts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

using namespace bench;

// Names as an office has them: hamza and madda forms, ta marbuta, alef
// maqsura, now and then a tatweel or harakat, and some in Latin letters.
const char *const kFirst[] = {"أحمد", "محمد", "إبراهيم", "آمال", "فاطمة", "مصطفى", "يحيى", "عائشة", "مُحَمَّد",
                              "خالد", "سلمى", "أسامة", "إيمان", "عبد الرحمن", "هدى", "نـور", "ياسر", "رانيا",
                              "Ali", "Mona", "HASSAN", "Omar"};
const char *const kFather[] = {"علي", "حسن", "محمود", "عبد الله", "إسماعيل", "مرتضى", "سعيد", "جمال", "طه", "Sami",
                               "Adel", "كمال", "رضا", "منصور", "عيسى"};
const char *const kFamily[] = {"المصري", "الشريف", "آل سعيد", "عبد العزيز", "الفقي", "النجار", "حمزة", "البنا",
                               "الأنصاري", "Farouk", "Nasser", "الإمام", "رمضان"};

template <size_t M>
const char *pick(const char *const (&list)[M], int i)
{
    return list[size_t(i) % M];
}

void generate(const QString &path, int n)
{
    if (!db::schema::install(path))
        die(QStringLiteral("cannot install %1").arg(path));
    sqlite3 *db = openC(path);
    execC(db, "BEGIN");
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO employees VALUES (printf('%05d', ?), ?, ?, '1', 14, 11, 1500, '0', '00')", -1,
                       &s, nullptr);
    for (int i = 0; i < n; ++i) {
        const QByteArray name = QByteArray(pick(kFirst, i)) + ' ' + pick(kFather, i / 7 + i) + ' '
                                + pick(kFamily, i / 101 + i * 3);
        sqlite3_bind_int(s, 1, i);
        sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, i % 3);
        if (sqlite3_step(s) != SQLITE_DONE)
            die(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    execC(db, "COMMIT");
    sqlite3_close(db);
}

void key(QWidget *w, Qt::Key k, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &release);
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int n = args.size() > 0 ? args[0].toInt() : 100000;
    const int rounds = args.size() > 1 ? args[1].toInt() : 5;
    if (n < 1 || rounds < 1)
        die(QStringLiteral("usage: bench_find [N] [ROUNDS]"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varneth.mdb"));
    QElapsedTimer t;
    t.start();
    generate(path, n);
    out() << "generated " << n << " employees in " << t.elapsed() << " ms" << Qt::endl;
    db::Connection::app().open(path);

    QWidget window;
    auto *number = new QLineEdit(&window);
    window.resize(400, 100);
    window.show();
    find::EmployeeFinder finder(number, i18n::Lang::Arabic, i18n::sectorItems().in(i18n::Lang::Arabic));

    const QStringList searches{QStringLiteral("محمد"),   QStringLiteral("احمد عبد الله"), QStringLiteral("فاطمه"),
                               QStringLiteral("ابراهيم المصري"), QStringLiteral("7"), QStringLiteral("00007"),
                               QStringLiteral("ali"),  QStringLiteral("HASSAN"), QStringLiteral("zzz")};
    std::vector<double> opens, reads, keys;
    double worstKey = 0;
    QString worstAt;
    int matches = 0;
    for (int round = 0; round < rounds; ++round) {
        t.restart();
        std::vector<find::Employee> employees =
            find::readEmployees(db::Connection::app(), i18n::sectorItems().in(i18n::Lang::Arabic));
        reads.push_back(ms(t));
        auto *box = new find::FindPopup(i18n::Lang::Arabic, std::move(employees), &window);
        box->showBelow(number);
        app.processEvents();
        opens.push_back(ms(t));

        for (const QString &search : searches) {
            for (const QChar c : search) {
                t.restart();
                key(box->box(), Qt::Key(c.unicode() < 0x80 ? c.toUpper().unicode() : c.unicode()), QString(c));
                app.processEvents();
                keys.push_back(ms(t));
                if (keys.back() > worstKey) {
                    worstKey = keys.back();
                    worstAt = search.left(box->box()->text().size());
                }
            }
            matches += int(box->matches()->matchCount());
            t.restart();
            key(box->box(), Qt::Key_A, QString(), Qt::ControlModifier);
            key(box->box(), Qt::Key_Backspace);
            app.processEvents();
            keys.push_back(ms(t));
        }
        box->close();
        app.processEvents();
    }
    db::Connection::app().close();

    out() << "employees  " << n << "\n"
          << "open       median " << median(opens) << " ms, worst " << *std::max_element(opens.begin(), opens.end())
          << " ms (" << rounds << " opens), of which the read and the folding: median " << median(reads) << " ms\n"
          << "keystroke  median " << median(keys) << " ms, worst " << worstKey << " ms at \"" << worstAt << "\" ("
          << keys.size() << " keys; goal under 50 ms)\n"
          << "matches    " << matches / rounds << " over the searches of a round" << Qt::endl;
    return 0;
}
