#include "data/formats.h"

#include <QTest>

#include <functional>

class TstFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forms_data();
    void forms();
    void number_data();
    void number();
};

using Form = std::function<QString(const QString &)>;
Q_DECLARE_METATYPE(Form)

void TstFormats::forms_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const Form five = [](const QString &t) { return fmt::fiveDigits(t); };
    const Form two = [](const QString &t) { return fmt::twoDigits(t); };
    const Form four = [](const QString &t) { return fmt::fourDigits(t); };
    const Form one = [](const QString &t) { return fmt::oneDigit(t); };
    const Form a00 = [](const QString &t) { return fmt::amount00(fmt::number(t)); };
    const Form a0 = [](const QString &t) { return fmt::amount0(fmt::number(t)); };
    const Form a000 = [](const QString &t) { return fmt::amount000(fmt::number(t)); };
    const Form re = [](const QString &t) { return fmt::reformatAmount(t); };
    const Form plain = [](const QString &t) { return fmt::plainDecimal(fmt::number(t)); };
    const Form pct = [](const QString &t) { return fmt::percentage(fmt::number(t)); };
    const Form name = [](const QString &t) { return fmt::name(t); };

    QTest::newRow("five 7") << five << "7" << "00007";
    QTest::newRow("five 12345") << five << "12345" << "12345";
    QTest::newRow("five empty stays empty") << five << "" << "";
    QTest::newRow("five two points stay") << five << "1.2.3" << "1.2.3";
    QTest::newRow("five 7.6 rounds") << five << "7.6" << "00008";
    QTest::newRow("two 5") << two << "5" << "05";
    QTest::newRow("two 12") << two << "12" << "12";
    QTest::newRow("four 7") << four << "7" << "0007";
    QTest::newRow("four 2008") << four << "2008" << "2008";
    QTest::newRow("one digit of item") << one << "2-Euro" << "2";
    QTest::newRow("one digit none chosen") << one << "" << "";
    QTest::newRow("00.00 of 5") << a00 << "5" << "05.00";
    QTest::newRow("00.00 of 5.5") << a00 << "5.5" << "05.50";
    QTest::newRow("00.00 of 0") << a00 << "0" << "00.00";
    QTest::newRow("00.00 of 1234.567") << a00 << "1234.567" << "1234.57";
    QTest::newRow("00.00 negative") << a00 << "-391.65" << "-391.65";
    QTest::newRow("00.00 negative small") << a00 << "-5.5" << "-05.50";
    QTest::newRow("00.00 tiny negative is zero") << a00 << "-0.001" << "00.00";
    QTest::newRow("00.00 half cent up") << a00 << "1.005" << "01.01";
    QTest::newRow("0.00 of 5") << a0 << "5" << "5.00";
    QTest::newRow("0.00 of 0") << a0 << "0" << "0.00";
    QTest::newRow("0.00 of 400.0005") << a0 << "400.0005" << "400.00";
    QTest::newRow("0.00 of 230.0015") << a0 << "230.0015" << "230.00";
    QTest::newRow("0.00 of 0.995") << a0 << "0.995" << "1.00";
    QTest::newRow("0.00 of 999.999") << a0 << "999.999" << "1000.00";
    QTest::newRow("00.000 of 1500.5") << a000 << "1500.5" << "1500.500";
    QTest::newRow("00.000 of 5") << a000 << "5" << "05.000";
    QTest::newRow("reformat 7.5") << re << "7.5" << "07.50";
    QTest::newRow("reformat empty") << re << "" << "";
    QTest::newRow("reformat two points") << re << "1..2" << "1..2";
    QTest::newRow("plain 714.285714285714") << plain << "714.285714285714285" << "714.285714285714";
    QTest::newRow("plain 625") << plain << "625" << "625";
    QTest::newRow("plain sum 12 x 416.66") << Form([](const QString &) { return fmt::plainDecimal(12 * 416.66); }) << "" << "4999.92";
    QTest::newRow("plain 5000 / 7") << Form([](const QString &) { return fmt::plainDecimal(5000.0 / 7); }) << "" << "714.285714285714";
    QTest::newRow("plain 0") << plain << "0" << "0";
    QTest::newRow("plain 0.1") << plain << "0.1" << "0.1";
    QTest::newRow("plain small") << plain << "0.00001" << "0.00001";
    QTest::newRow("plain large") << plain << "123456789012" << "123456789012";
    QTest::newRow("plain negative") << plain << "-12.5" << "-12.5";
    QTest::newRow("percent 13.5") << pct << "13.5" << "13.5";
    QTest::newRow("percent 14") << pct << "14" << "14";
    QTest::newRow("name trimmed") << name << "  Ahmed Ali " << "Ahmed Ali";
    QTest::newRow("name arabic") << name << " محمد " << "محمد";
}

void TstFormats::forms()
{
    QFETCH(Form, form);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(form(input), expected);
}

void TstFormats::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("plain") << "1234.5" << 1234.5;
    QTest::newRow("leading number") << "12abc" << 12.0;
    QTest::newRow("blanks") << "  7 " << 7.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("refund in parentheses") << "(391.65)" << -391.65;
    QTest::newRow("refund padded") << "(05.50)" << -5.5;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("leading point") << ".5" << 0.5;
}

void TstFormats::number()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(fmt::number(text), expected);
}


QTEST_APPLESS_MAIN(TstFormats)
#include "tst_formats.moc"
