// Texts shown whole: the buttons of the message boxes, with Qt's Arabic
// texts, and the entries of the main window's menu strip, each with room
// for its text drawn in its own font, also where the desktop draws the
// letters wider than the program's face does.

#include "app/menustrip.h"
#include "app/qtarabic.h"
#include "support/clerk.h"
#include "ui/font.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>

using clerk::Lang;

Q_DECLARE_METATYPE(ui::MessageBox::Kind)

namespace {

// The style of a desktop whose theme puts icons on the buttons of dialogs,
// as the X11 desktops do (the offscreen platform puts none).
class IconsOnButtons : public QProxyStyle {
public:
    IconsOnButtons() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption *o, const QWidget *w, QStyleHintReturn *r) const override
    {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(hint, o, w, r);
    }
};

// The program's face, its letters drawn `stretch` percent as wide, as a
// desktop with a larger font resolution or a wider face draws them in the
// same pixels.
QFont widerFont(int stretch)
{
    QFont f = ui::programFont();
    f.setStretch(stretch);
    return f;
}

// The columns of a widget, as drawn, that hold its text: pixels of the
// text colour, inside its frame.
std::pair<int, int> inkColumns(QWidget *w, QPalette::ColorRole text)
{
    const QImage image = w->grab().toImage();
    const QColor ink = w->palette().color(text);
    const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    int left = image.width(), right = -1;
    for (int y = frame; y < image.height() - frame; ++y)
        for (int x = frame; x < image.width() - frame; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) < 64 && std::abs(c.green() - ink.green()) < 64
                && std::abs(c.blue() - ink.blue()) < 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return {left, right};
}

// The width a text takes in a widget's font: its advance, or the width of
// its letters where they reach further.
int textWidth(const QWidget *w, QString text)
{
    text.remove(QLatin1Char('&'));
    const QFontMetrics fm = w->fontMetrics();
    return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).width());
}

} // namespace

class TstTextRoom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void menuStripEntries_data();
    void menuStripEntries();

private:
    app::QtArabicTexts m_qtArabic;
};

void TstTextRoom::initTestCase()
{
    QApplication::setStyle(new IconsOnButtons);
    QVERIFY(m_qtArabic.load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

void TstTextRoom::cleanup()
{
    QCoreApplication::removeTranslator(&m_qtArabic);
    QApplication::setFont(ui::programFont());
}

void TstTextRoom::messageBoxButtons_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<int>("stretch");
    QTest::addColumn<ui::MessageBox::Kind>("kind");
    using Kind = ui::MessageBox::Kind;
    for (const Lang l : {Lang::Arabic, Lang::English})
        for (const int stretch : {100, 130}) {
            clerk::row(l, QStringLiteral("stretch %1, message").arg(stretch)) << l << stretch << Kind::Information;
            clerk::row(l, QStringLiteral("stretch %1, question").arg(stretch)) << l << stretch << Kind::Question;
        }
}

// Each button of a box stands whole, a margin from each side of the button.
void TstTextRoom::messageBoxButtons()
{
    QFETCH(Lang, lang);
    QFETCH(int, stretch);
    QFETCH(ui::MessageBox::Kind, kind);
    const bool arabic = lang == Lang::Arabic;
    if (arabic)
        QCoreApplication::installTranslator(&m_qtArabic);
    QApplication::setFont(widerFont(stretch));
    QWidget window;
    window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    const std::unique_ptr<QMessageBox> box = ui::MessageBox::build(&window, QStringLiteral("..."), kind);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    if (arabic && kind == ui::MessageBox::Kind::Information)
        QCOMPARE(box->button(QMessageBox::Ok)->text(), clerk::u("حسنًا"));

    for (QAbstractButton *b : box->buttons()) {
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        QVERIFY2(b->width() >= textWidth(b, b->text()) + 2 * margin, qPrintable(b->text()));
        const auto [left, right] = inkColumns(b, QPalette::ButtonText);
        QVERIFY2(left <= right, qPrintable(b->text()));
        QVERIFY2(left >= margin && right < b->width() - margin,
                 qPrintable(QStringLiteral("%1 drawn from %2 to %3 of %4").arg(b->text()).arg(left).arg(right).arg(b->width())));
    }
}

void TstTextRoom::menuStripEntries_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<int>("stretch");
    for (const Lang l : {Lang::Arabic, Lang::English})
        for (const int stretch : {100, 115, 130})
            clerk::row(l, QStringLiteral("stretch %1").arg(stretch)) << l << stretch;
}

// Each entry of the strip, the two level entries open, holds its text
// whole in the font it is drawn in.
void TstTextRoom::menuStripEntries()
{
    QFETCH(Lang, lang);
    QFETCH(int, stretch);
    QApplication::setFont(widerFont(stretch));
    app::MenuStrip strip(lang);
    strip.resize(strip.childrenRect().size());
    strip.animateLevelEntries(true);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));

    const QList<ui::LabelButton *> entries = strip.findChildren<ui::LabelButton *>();
    QCOMPARE(entries.size(), 6);
    for (ui::LabelButton *e : entries) {
        QVERIFY2(e->contentsRect().width() >= textWidth(e, e->text()),
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(e->text()).arg(e->contentsRect().width()).arg(textWidth(e, e->text()))));
        const auto [left, right] = inkColumns(e, QPalette::WindowText);
        QVERIFY2(left > 0 && right < e->width() - 1,
                 qPrintable(QStringLiteral("%1 drawn from %2 to %3 of %4").arg(e->text()).arg(left).arg(right).arg(e->width())));
    }
}

QTEST_MAIN(TstTextRoom)
#include "tst_text_room.moc"
