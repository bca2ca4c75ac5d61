#include "data/calendar.h"

#include <QDate>

namespace calendar {

namespace {
int g_year = 0;
}

int currentYear()
{
    return g_year ? g_year : QDate::currentDate().year();
}

void setCurrentYearForTests(int year)
{
    g_year = year;
}

int lastYear()
{
    return currentYear() + 1;
}

bool served(int year)
{
    return year >= kFirstYear && year <= lastYear();
}

QStringList yearItems()
{
    QStringList items;
    for (int year = kFirstYear; year <= lastYear(); ++year)
        items << QString::number(year);
    return items;
}

} // namespace calendar
