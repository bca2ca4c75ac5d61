#include "data/schema.h"

#include "data/connection.h"
#include "data/server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace db::schema {

namespace {

constexpr const char *T = "TEXT";
constexpr const char *R = "REAL";
constexpr const char *I = "INTEGER";

struct CatalogueRow {
    const char *code;
    const char *ar;
    const char *en;
};

// Revenue types. 00 is the basic pay of the month, 09 the share in profits;
// 01 and 02 stay out of the taxed revenue; 00, 06, 09 and 10 to 22 stay out of
// the variable pay that carries insurance.
const CatalogueRow kRevenues[] = {
    {"00", "الأجر الأساسى", "Basic pay"},
    {"01", "بدل انتقال معفى", "Exempt transport allowance"},
    {"02", "بدل تمثيل معفى", "Exempt representation allowance"},
    {"03", "حوافز", "Incentives"},
    {"04", "أجر إضافى", "Overtime pay"},
    {"05", "علاوات خاصة", "Special raises"},
    {"06", "مكافأة نهاية الخدمة", "End of service gratuity"},
    {"07", "مكافأة من الأرباح", "Bonus out of profits"},
    {"08", "عمولات", "Commissions"},
    {"09", "حصة فى الأرباح", "Share in profits"},
    {"10", "بدل سكن", "Housing allowance"},
    {"11", "بدل وجبة", "Meal allowance"},
    {"12", "بدل طبيعة عمل", "Nature of work allowance"},
    {"13", "بدل غلاء معيشة", "Cost of living allowance"},
    {"14", "منحة عيد العمال", "Labour Day grant"},
    {"15", "بدل ملابس", "Clothing allowance"},
    {"16", "بدل تليفون", "Telephone allowance"},
    {"17", "بدل ورديات", "Shift allowance"},
    {"18", "منحة دراسية للأولاد", "Children's school grant"},
    {"19", "مزايا عينية", "Benefits in kind"},
    {"20", "بدل سفر", "Travel allowance"},
    {"21", "بدل عدوى", "Hazard allowance"},
    {"22", "مكافأة تشجيعية", "Encouragement bonus"},
};

// Deduction (exemption) types. 01 and 02 are the insurance on basic and on
// variable pay, 07 the proportional stamp duty.
const CatalogueRow kDeductions[] = {
    {"01", "تأمينات على الأجر الأساسى", "Insurance on basic pay"},
    {"02", "تأمينات على الأجر المتغير", "Insurance on variable pay"},
    {"03", "اشتراكات صناديق المعاشات", "Pension fund subscriptions"},
    {"04", "اشتراكات صناديق التأمين الخاصة", "Private insurance fund subscriptions"},
    {"05", "اشتراكات نقابية", "Union dues"},
    {"06", "أقساط التأمين على الحياة", "Life insurance premiums"},
    {"07", "ضريبة الدمغة النسبية", "Proportional stamp duty"},
    {"08", "اشتراكات التأمين الصحى", "Health insurance subscriptions"},
};

// A statement with values is prepared; one without runs as it stands (the
// server prepares no BEGIN nor CREATE).
void exec(QSqlQuery &q, const QString &sql, const QVariantList &params = {})
{
    bool ok = params.isEmpty() ? q.exec(sql) : q.prepare(sql);
    for (int i = 0; ok && i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (ok && !params.isEmpty())
        ok = q.exec();
    if (!ok)
        throw Error(QStringLiteral("SQLite"), q.lastError().databaseText());
}

// The tables, the month index and the filled catalogues, on an open
// connection inside its transaction.
void fill(QSqlQuery &q, Engine engine)
{
    makeTables(q, engine);
    for (const CatalogueRow &r : kRevenues) {
        exec(q, QStringLiteral("INSERT INTO eradat VALUES (?, ?)"), {QString::fromLatin1(r.code), QString::fromUtf8(r.ar)});
        exec(q, QStringLiteral("INSERT INTO eradat_eng VALUES (?, ?)"), {QString::fromLatin1(r.code), QString::fromUtf8(r.en)});
    }
    for (const CatalogueRow &r : kDeductions) {
        exec(q, QStringLiteral("INSERT INTO esteqaa VALUES (?, ?)"), {QString::fromLatin1(r.code), QString::fromUtf8(r.ar)});
        exec(q, QStringLiteral("INSERT INTO esteqaa_eng VALUES (?, ?)"), {QString::fromLatin1(r.code), QString::fromUtf8(r.en)});
    }
}

void create(const QString &file)
{
    const QString name = QStringLiteral("varneth-install-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            throw Error(QStringLiteral("SQLite"), db.lastError().databaseText());
        QSqlQuery q(db);
        exec(q, QStringLiteral("BEGIN"));
        fill(q, Engine::SQLite);
        exec(q, QStringLiteral("COMMIT"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

const std::vector<Table> &tables()
{
    static const std::vector<Table> t = {
        {"employees",
         {{"emp_num", T}, {"emp_name", T}, {"sector", T}, {"emp_status", T}, {"basic_insureance_percent", R},
          {"var_insureance_percent", R}, {"basic_sal", R}, {"work_period", T}, {"leave_month", T}},
         {"emp_num"}},
        {"emp_sal",
         {{"emp_num", T}, {"month", T}, {"year", T}, {"carenccy", T}, {"erad_totl", R}, {"este_tot", R},
          {"actual_payed", R}, {"profit_share", R}, {"exempt", R}, {"free_section", R}, {"tax", R}, {"basic_sal", R}},
         {"emp_num", "month", "year"}},
        {"emp_eradat",
         {{"emp_num", T}, {"month", T}, {"year", T}, {"erad_code", T}, {"erad_amt", R}},
         {"emp_num", "month", "year", "erad_code"}},
        {"emp_esteqaa",
         {{"emp_num", T}, {"month", T}, {"year", T}, {"este_code", T}, {"este_amt", R}},
         {"emp_num", "month", "year", "este_code"}},
        {"eradat", {{"erad_code", T}, {"erad_name", T}}, {"erad_code"}},
        {"eradat_eng", {{"erad_code", T}, {"erad_name", T}}, {"erad_code"}},
        {"esteqaa", {{"esteq_code", T}, {"esteq_name", T}}, {"esteq_code"}},
        {"esteqaa_eng", {{"esteq_code", T}, {"esteq_name", T}}, {"esteq_code"}},
        {"slices",
         {{"emp_num", T}, {"month", T}, {"year", T}, {"slice1_amt", R}, {"slice2_amt", R}},
         {"emp_num", "month", "year"}},
        {"Insurance",
         {{"emp_num", T}, {"month", T}, {"year", T}, {"basic_insurance_amt", R}, {"var_insurance_amt", R}},
         {"emp_num", "month", "year"},
         true},
        // The month's state: the last tax run of each month (when, and how
        // many employees it computed) and the employees whose month changed
        // since that run, by the month first so that a month's changes are
        // counted and cleared through the key.
        {"tax_runs", {{"month", T}, {"year", T}, {"run_at", T}, {"computed", I}}, {"month", "year"}, true, true},
        {"month_changes", {{"year", T}, {"month", T}, {"emp_num", T}}, {"year", "month", "emp_num"}, true, true},
    };
    return t;
}

const Table &table(const char *name)
{
    for (const Table &t : tables())
        if (qstrcmp(t.name, name) == 0)
            return t;
    throw std::logic_error("no such table");
}

QStringList createStatements(const Table &t, Engine engine)
{
    QStringList cols, key;
    // On a server amounts are doubles, as SQLite keeps them, and texts
    // compare and sort by their bytes, as in a file, whatever the
    // database's own collation.
    for (const Column &c : t.columns) {
        QString type = QLatin1String(c.type);
        if (engine == Engine::PostgreSQL && qstrcmp(c.type, R) == 0)
            type = QStringLiteral("DOUBLE PRECISION");
        else if (engine == Engine::PostgreSQL && qstrcmp(c.type, T) == 0)
            type = QStringLiteral("TEXT COLLATE \"C\"");
        cols << QLatin1String(c.name) + QLatin1Char(' ') + type;
    }
    for (const char *k : t.uniqueKey)
        key << QLatin1String(k);
    // On a server the pages of the tables a run rewrites keep room, so the
    // rewritten row stays on its page and no index is touched.
    const bool rewritten = engine == Engine::PostgreSQL && (qstrcmp(t.name, "emp_sal") == 0 || qstrcmp(t.name, "slices") == 0);
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)%3")
                .arg(QLatin1String(t.name), cols.join(QStringLiteral(", ")),
                     rewritten ? QStringLiteral(" WITH (fillfactor = 80)") : QString()),
            QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1_key ON %1 (%2)")
                .arg(QLatin1String(t.name), key.join(QStringLiteral(", ")))};
}

bool install(const QString &path)
{
    const QFileInfo target(path);
    if (target.exists())
        return false;
    QDir().mkpath(target.absolutePath());
    // Built under a temporary name beside the target and moved into place
    // only when whole; the move refuses to replace a file that appeared
    // meanwhile.
    const QString temp = target.absolutePath() + QStringLiteral("/.varneth-install-")
                         + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".tmp");
    QFile::remove(temp);
    try {
        create(temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    QFile::remove(temp + QStringLiteral("-journal"));
    if (!QFile::rename(temp, target.absoluteFilePath())) {
        QFile::remove(temp);
        if (target.exists())
            return false;
        throw Error(QStringLiteral("SQLite"), QStringLiteral("Cannot create %1.").arg(path));
    }
    return true;
}

void makeTables(QSqlQuery &q, Engine engine)
{
    for (const Table &t : tables())
        for (const QString &sql : createStatements(t, engine))
            exec(q, sql);
    // The batch run and the reports walk one month of one year. On a server
    // the month's records are also in employee order, so that the server
    // finds a month's first record through the index (monthstate.cpp), and
    // the run reads the month's revenue items in one pass, from the index
    // alone.
    if (engine == Engine::SQLite) {
        exec(q, QStringLiteral("CREATE INDEX emp_sal_month ON emp_sal (year, month)"));
        return;
    }
    exec(q, QStringLiteral("CREATE INDEX emp_sal_month ON emp_sal (year, month, emp_num)"));
    exec(q, QStringLiteral("CREATE INDEX emp_eradat_month ON emp_eradat (year, month, emp_num, erad_code) "
                           "INCLUDE (erad_amt)"));
    // The month's records without a tax, found without reading the month's
    // computed ones.
    exec(q, QStringLiteral("CREATE INDEX emp_sal_untaxed ON emp_sal (year, month, emp_num) WHERE tax IS NULL"));
}

bool installOnServer(const QString &uri)
{
    const ServerSession server(uri);
    if (server.hasTables())
        return false;
    QSqlQuery q(server.db());
    try {
        exec(q, QStringLiteral("BEGIN"));
        fill(q, Engine::PostgreSQL);
        exec(q, QStringLiteral("COMMIT"));
    } catch (const Error &e) {
        q.exec(QStringLiteral("ROLLBACK"));
        throw server.failed(e.description);
    }
    return true;
}

} // namespace db::schema
