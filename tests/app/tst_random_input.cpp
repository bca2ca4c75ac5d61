// A few thousand random keys, pastes, drops and clicks into every field and
// command of both panels, in both languages, from a fixed seed: nothing
// crashes, and the database file stays whole and holds only keys a load can
// find again.

#include "app/application.h"
#include "app/mainwindow.h"
#include "data/connection.h"
#include "data/records.h"
#include "employee/employeepanel.h"
#include "employer/employerpanel.h"
#include "support/testdb.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"
#include "ui/fields.h"
#include "ui/messagebox.h"
#include "ui/textentry.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using i18n::Lang;
Q_DECLARE_METATYPE(i18n::Lang)

namespace {

constexpr quint32 kSeed = 20081214;
constexpr int kActionsPerPanel = 1500;

const QStringList &pastes()
{
    static const QStringList p{
        "1,500.00", "2,750.50", "7a'", "00007", "7", "12", "2008", "13.5", "1500", "0.005", "12.5.6", "-5",
        "(391.65)", "' OR 1=1; DROP TABLE employees; --", QString(400, '9'), QString(308, '9'), QString(100007, 'a'),
        QString::fromUtf8("أحمد محمود"), QString::fromUtf8("إبراهيم"), QString::fromUtf8("١٢٣٤"), "Ahmed Ali",
        "\t\n\r", QString::fromUtf8("😀"), "", " ", QString(70, QChar(0x0645)),
    };
    return p;
}

const QString kTyped = QString::fromUtf8("0123456789012345678901234567890.....,-'\"; aAzZ أحمدإبراهيملا\b");

class Monkey {
public:
    Monkey(QWidget *panel, const ui::FieldRules *rules, quint32 seed) : m_panel(panel), m_rules(rules), m_rng(seed) {}

    // Runs the actions; returns the first field found holding what its rules
    // would not have let in, or nothing.
    QString run(int actions)
    {
        for (int i = 0; i < actions; ++i) {
            act();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            if (i % 8 == 0)
                QCoreApplication::processEvents();
            if (const QString wrong = fieldBreakingItsRules(); !wrong.isEmpty())
                return QStringLiteral("after action %1: %2").arg(i).arg(wrong);
        }
        QCoreApplication::processEvents();
        return {};
    }

private:
    int pick(int n) { return int(m_rng.bounded(quint32(n))); }

    QString fieldBreakingItsRules() const
    {
        for (QLineEdit *e : m_panel->findChildren<QLineEdit *>()) {
            const ui::FieldKind kind = m_rules->kind(e);
            if (e->isReadOnly() || kind == ui::FieldKind::Display || kind == ui::FieldKind::PickList)
                continue;
            const QString t = e->text();
            const bool amount = kind == ui::FieldKind::Amount || kind == ui::FieldKind::ItemAmount;
            const qsizetype point = t.indexOf(QLatin1Char('.'));
            bool ok = !amount || ((point < 0 ? t.size() : point) <= ui::kAmountDigits && t.count(QLatin1Char('.')) <= 1);
            ok = ok && (amount || t.size() <= e->maxLength());
            for (const QChar c : t)
                ok = ok && ui::takesCharacter(kind, c);
            if (!ok)
                return e->objectName() + QStringLiteral(" holds \"") + t.left(80) + QLatin1Char('"');
        }
        return {};
    }

    QList<QWidget *> targets() const
    {
        QList<QWidget *> out;
        for (QWidget *w : m_panel->findChildren<QWidget *>()) {
            if (!w->isVisible() || !w->isEnabled())
                continue;
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w)
                || qobject_cast<ui::LabelButton *>(w) || qobject_cast<ui::Grid *>(w))
                out << w;
        }
        return out;
    }

    void act()
    {
        const QList<QWidget *> all = targets();
        if (all.isEmpty())
            return;
        QWidget *w = all[pick(int(all.size()))];
        auto *edit = qobject_cast<QLineEdit *>(w);
        QClipboard *clip = QGuiApplication::clipboard();
        switch (pick(11)) {
        case 0:
        case 1:
        case 2: { // a few typed characters into the focused or a random field
            QWidget *to = QApplication::focusWidget() && pick(2) ? QApplication::focusWidget() : w;
            to->setFocus(Qt::MouseFocusReason);
            for (int n = 1 + pick(6); n > 0; --n) {
                const QChar c = kTyped[pick(int(kTyped.size()))];
                QTest::sendKeyEvent(QTest::Click, to, c == '\b' ? Qt::Key_Backspace : Qt::Key_A, QString(c),
                                    Qt::NoModifier);
            }
            break;
        }
        case 3: { // a key that moves or edits
            static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab,
                                           Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Up,
                                           Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
            QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QTest::keyClick(to, keys[pick(int(std::size(keys)))]);
            break;
        }
        case 4: { // a shortcut
            clip->setText(pastes()[pick(int(pastes().size()))]);
            static const QPair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
                {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier},
                {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}};
            const auto &k = keys[pick(int(std::size(keys)))];
            w->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(w, k.first, k.second);
            break;
        }
        case 5: // a drop or an input method's text
            if (edit) {
                const QString text = pastes()[pick(int(pastes().size()))];
                if (pick(2)) {
                    QMimeData data;
                    data.setText(text);
                    const QPoint at(pick(qMax(1, edit->width())), edit->height() / 2);
                    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                    QApplication::sendEvent(edit, &enter);
                    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                    if (enter.isAccepted())
                        QApplication::sendEvent(edit, &drop);
                } else {
                    edit->setFocus(Qt::MouseFocusReason);
                    QInputMethodEvent im;
                    im.setCommitString(text);
                    QApplication::sendEvent(edit, &im);
                }
            }
            break;
        case 6: // a choice in a pick list
            if (auto *list = qobject_cast<QComboBox *>(w)) {
                list->setFocus(Qt::MouseFocusReason);
                list->setCurrentIndex(pick(list->count() + 1) - 1);
            }
            break;
        case 7: // a click on a grid row
            if (auto *grid = qobject_cast<ui::Grid *>(w); grid && grid->rowCount() > 0) {
                const int row = pick(grid->rowCount());
                const QRect cell = grid->visualRect(grid->model()->index(row, pick(3)));
                if (cell.isValid())
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                break;
            }
            [[fallthrough]];
        case 8: // a clerk's step: the month, the year and a short employee number
            clerkStep();
            break;
        default: // a click
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
            break;
        }
    }

    void clerkStep()
    {
        for (auto *list : m_panel->findChildren<QComboBox *>()) {
            const QString name = list->objectName();
            if (list->isVisible() && list->count() > 0 && (name.contains("month") || name.contains("year")))
                list->setCurrentIndex(pick(list->count()));
        }
        for (auto *edit : m_panel->findChildren<QLineEdit *>()) {
            if (!edit->isVisible() || !edit->objectName().startsWith("txt_emp_num"))
                continue;
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, QString::number(1 + pick(6)));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        // An item: its type, an amount pasted or typed, and its add command.
        static const char *const items[][3] = {{"cmb_erad_type", "txt_erad_amount", "cmd_erad_add"},
                                               {"cmb_esteqta3_type", "txt_esteqta3_amount", "cmd_esteqta3_add"},
                                               {"cmb_irad", "txt_irad_amt", "cmd_add_irad"},
                                               {"cmb_exemption", "txt_exepmtion_amt", "cmd_add_exemption"}};
        const auto &item = items[pick(4)];
        auto *list = m_panel->findChild<QComboBox *>(QString::fromLatin1(item[0]));
        auto *amount = m_panel->findChild<QLineEdit *>(QString::fromLatin1(item[1]));
        auto *add = m_panel->findChild<QWidget *>(QString::fromLatin1(item[2]));
        if (!list || !amount || !add || !add->isVisible() || !add->isEnabled() || list->count() == 0)
            return;
        list->setCurrentIndex(pick(list->count()));
        amount->setFocus(Qt::MouseFocusReason);
        amount->selectAll();
        if (pick(2)) {
            QGuiApplication::clipboard()->setText(pastes()[pick(int(pastes().size()))]);
            QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(amount, QString::number(pick(3000)));
        }
        QTest::mouseClick(add, Qt::LeftButton);
    }

    QWidget *m_panel;
    const ui::FieldRules *m_rules;
    QRandomGenerator m_rng;
};

} // namespace

class TstRandomInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::MessageBox::setRecording(true); }
    void bothPanels_data();
    void bothPanels();
};

void TstRandomInput::bothPanels_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::newRow("Arabic") << Lang::Arabic;
    QTest::newRow("English") << Lang::English;
}

void TstRandomInput::bothPanels()
{
    QFETCH(Lang, lang);
    QTemporaryDir dir;
    const QString path = testdb::install(dir.path());
    db::Connection::app().open(path);
    // A few employees on file, so that loads find them and items go in.
    const QString name = lang == Lang::Arabic ? QString::fromUtf8("أحمد على") : QStringLiteral("Ahmed Ali");
    for (const char *number : {"00001", "00002", "00003", "00004"})
        db::insertEmployee(db::Connection::app(),
                           {QString::fromLatin1(number), name, "1", "1", "14", "11", "5000.00", "0", "00"});
    {
        app::MainWindow w(lang);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto click = [&](const char *name) {
            QWidget *entry = w.findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(entry, name);
            QTest::mouseClick(entry, Qt::LeftButton);
        };
        const quint32 seed = kSeed + quint32(lang);

        click("lbl_main_menu");
        click("lbl_emp_data");
        QVERIFY(w.employeePanel()->isVisible());
        const ui::FieldRules *rules = w.fieldRules();
        QVERIFY(rules);
        QString wrong = Monkey(w.employeePanel(), rules, seed).run(kActionsPerPanel);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        click("lbl_dist_data");
        click("lbl_data_entry");
        QVERIFY(w.employerPanel()->isVisible());
        wrong = Monkey(w.employerPanel(), rules, seed + 1).run(kActionsPerPanel);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    db::Connection &c = db::Connection::app();
    QCOMPARE(c.query("PRAGMA integrity_check").text(0), QString("ok"));
    // Every stored key is one a load can find again.
    const QString keys = "SELECT count(*) FROM (SELECT emp_num FROM employees UNION ALL SELECT emp_num FROM emp_sal "
                         "UNION ALL SELECT emp_num FROM emp_eradat UNION ALL SELECT emp_num FROM emp_esteqaa "
                         "UNION ALL SELECT emp_num FROM slices UNION ALL SELECT emp_num FROM Insurance) "
                         "WHERE emp_num NOT GLOB '[0-9][0-9][0-9][0-9][0-9]'";
    QCOMPARE(c.query(keys).number(0), 0.0);
    // What was stored is what the fields could hold.
    QVERIFY(c.query("SELECT max(length(emp_name)) FROM employees").number(0) <= 60);
    QCOMPARE(c.query("SELECT count(*) FROM emp_eradat WHERE abs(erad_amt) >= 1e12").number(0), 0.0);
    QCOMPARE(c.query("SELECT count(*) FROM emp_esteqaa WHERE abs(este_amt) >= 1e12").number(0), 0.0);
    auto rows = [&](const char *table) {
        return int(c.query(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).number(0));
    };
    qInfo("stored: %d employees, %d months, %d revenue and %d deduction items; %d messages shown", rows("employees"),
          rows("emp_sal"), rows("emp_eradat"), rows("emp_esteqaa"), int(ui::MessageBox::shown().size()));
    // The run reached the commands that write, not only the checks before them.
    QVERIFY(rows("emp_eradat") + rows("emp_esteqaa") > 0);
    ui::MessageBox::clearShown();
    c.close();
}

int main(int argc, char *argv[])
{
    // The program's own application object: a failing statement in a command
    // reaches the clerk as a message, as in the program.
    app::Application a(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TstRandomInput t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_random_input.moc"
