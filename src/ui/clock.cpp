#include "ui/clock.h"

#include <QDate>

namespace ui {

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

} // namespace ui
