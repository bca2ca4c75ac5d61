#pragma once
// The calendar year the program lives in, and the years it serves: from 2005,
// the first year of the salary tax rules it knows, to the current year and
// the next (a clerk prepares January in December). Tests may set the year.

#include <QStringList>

namespace calendar {

inline constexpr int kFirstYear = 2005;

int currentYear();
// Sets the year currentYear() answers; 0 returns to the real calendar.
void setCurrentYearForTests(int year);

// The last year served: the one after the current year.
int lastYear();
// Whether a year is one the program serves.
bool served(int year);
// The year pick lists' items: "2005" to the last year served.
QStringList yearItems();

} // namespace calendar
