#include "i18n/texts.h"

namespace i18n {

QString Text::in(Lang lang) const
{
    return QString::fromUtf8(lang == Lang::Arabic ? ar : en);
}

QString Message::in(Lang lang) const
{
    if (!text)
        return {};
    const QString t = text->in(lang);
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const int n = i + 1 < t.size() && t[i] == u'%' ? t[i + 1].digitValue() : -1;
        if (n < 1 || n > values.size()) {
            out += t[i];
            continue;
        }
        const Value &v = values[n - 1];
        out += std::holds_alternative<QString>(v) ? std::get<QString>(v) : std::get<Text>(v).in(lang);
        ++i;
    }
    return out;
}

namespace {

QStringList utf8(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

QStringList range(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

const Items &sectorItems()
{
    static const Items i{utf8({"0-قطاع عام/حكومى", "1-قطاع خاص", "2-قطاع اعمال عام من غير المساهمين"}),
                         utf8({"0-Puplic/governmental", "1-Private", "2-nonshareholder public business "})};
    return i;
}

const Items &sectorItemsEmployee()
{
    static const Items i{utf8({"0- قطاع عام/حكومى", "1-قطاع خاص", "2-قطاع اعمال عام من غير المساهمين"}),
                         sectorItems().en};
    return i;
}

const Items &jobKindItems()
{
    static const Items i{utf8({"0-عقد", "1-دائم", "2-موسمى", "3-غير المقيمين", "4-غير جهة العمل الاصلى",
                               "5-غير جهة العمل الاصلي مقيمين", "6-أخرى"}),
                         utf8({"0-Contract", "1-permanent", "2-seasonal", "3-non  resident", "4-Non Resident Out Sourcing",
                               "5-Resident Out Sourcing", "6-other"})};
    return i;
}

const Items &workPeriodItems()
{
    static const Items i{utf8({"0-دائم خلال العام", "1-معاش خلال العام", "2-تعيين خلال العام", "3-استقالة"}),
                         utf8({"0-permanent this year", "1-relegation this year", "2-hire this year", "3-resignation"})};
    return i;
}

const Items &currencyItems()
{
    static const Items i{utf8({"0-جنيه مصرى", "1-دولار أمريكى", "2-يورو"}), utf8({"0-egp Pound", "1-us Dollar", "2-Euro"})};
    return i;
}

QStringList basicInsuranceItems() { return {"0", "13", "13.5", "14"}; }
QStringList variableInsuranceItems() { return {"0", "10", "11"}; }
QStringList monthItems() { return range(1, 12); }

QString monthAndYear(int month, const QString &year, Lang lang)
{
    static constexpr Text names[12] = {
        {"يناير", "January"}, {"فبراير", "February"}, {"مارس", "March"},     {"أبريل", "April"},
        {"مايو", "May"},      {"يونيو", "June"},      {"يوليو", "July"},     {"أغسطس", "August"},
        {"سبتمبر", "September"}, {"أكتوبر", "October"}, {"نوفمبر", "November"}, {"ديسمبر", "December"}};
    return names[month - 1].in(lang) + QLatin1Char(' ') + year;
}

} // namespace i18n
