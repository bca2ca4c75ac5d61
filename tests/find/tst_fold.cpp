// The form in which the finder compares names and numbers.

#include "find/fold.h"

#include <QTest>

class TestFold : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        const auto row = [](const char *name, const char *text, const char *folded) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(folded);
        };
        row("alef with hamza above", "أحمد", "احمد");
        row("alef with hamza below", "إبراهيم", "ابراهيم");
        row("alef with madda", "آمال", "امال");
        row("alef wasla", "ٱلله", "الله");
        row("alef maqsura reads as ya", "مصطفى", "مصطفي");
        row("ta marbuta reads as ha", "فاطمة", "فاطمه");
        row("tatweel dropped", "محـــمد", "محمد");
        row("harakat dropped", "مُحَمَّدٌ", "محمد");
        row("tanween, sukun and kasra dropped", "كِتَابًا مِنْ", "كتابا من");
        row("dagger alef dropped", "رَحْمٰن", "رحمن");
        row("lam-alef ligature", "\uFEFB", "لا");
        row("lam-alef with hamza ligature", "\uFEF7", "لا");
        row("Arabic-Indic digits", "٠٠٠٠٧", "00007");
        row("extended Arabic-Indic digits", "۱۲", "12");
        row("plain digits stay", "00007", "00007");
        row("Latin case ignored", "ALI Hassan", "ali hassan");
        row("blanks trimmed and joined", "  عبد \t  الله ", "عبد الله");
        row("hamza on waw and ya stay", "مؤمن رئيس", "مؤمن رئيس");
        row("only marks", "ـًـ", "");
        row("empty", "", "");
    }
    void fold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(find::fold(text), folded);
    }
};

QTEST_APPLESS_MAIN(TestFold)
#include "tst_fold.moc"
