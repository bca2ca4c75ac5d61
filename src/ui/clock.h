#pragma once
// The current calendar year, for the year checks. Tests may set it.

namespace ui {

int currentYear();
// Sets the year currentYear() answers; 0 returns to the real calendar.
void setCurrentYearForTests(int year);

} // namespace ui
