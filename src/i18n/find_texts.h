#pragma once
// Captions and messages of the employee finder, on both levels' panels and
// in the detail report.

#include "i18n/texts.h"

namespace i18n::find {

inline constexpr Text kFindTip{"البحث عن موظف بالاسم أو الرقم (Ctrl+F)",
                               "Find an employee by name or number (Ctrl+F)"};
inline constexpr Text kPrompt{"اكتب جزءا من اسم الموظف أو رقمه", "Type part of the employee's name or number"};
inline constexpr Text kNumberColumn{"الرقم", "Number"};
inline constexpr Text kNameColumn{"الاسم", "Name"};
inline constexpr Text kSectorColumn{"القطاع", "Sector"};
inline constexpr Text kNoMatch{"لا يوجد موظف مطابق", "No employee matches"};
// %1: how many match beyond the rows shown.
inline constexpr Text kMore{"مطابقون آخرون غير معروضين: %1، اكتب المزيد لتضييق القائمة",
                            "%1 more match: type more to narrow the list"};

} // namespace i18n::find
