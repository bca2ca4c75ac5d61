#pragma once
// What a window says of a database's failure (ui/failure.h): the program's
// own sentence in the window's language. The engine's words, where there are
// any, follow it on a line of their own as the engine gave them.

#include "i18n/texts.h"

namespace i18n::failure {

// The engine refused a statement: its words follow. With the database
// (%1) where the failure names one, as a server's does.
inline constexpr Text kEngine{"تعذر على قاعدة البيانات تنفيذ الأمر", "The database could not carry out the command"};
inline constexpr Text kEngineAt{"تعذر على قاعدة البيانات %1 تنفيذ الأمر", "The database %1 could not carry out the command"};
// The database (%1) cannot be opened, a server not reached.
inline constexpr Text kCannotOpen{"تعذر فتح قاعدة البيانات %1", "The database %1 cannot be opened"};
// The server's (%1) connection went away under a command.
inline constexpr Text kConnectionLost{"انقطع الاتصال بالخادم %1، ولم يحفظ شىء من هذا الأمر",
                                      "The connection to the server %1 was lost; nothing of the command was kept"};
// Another run holds the month (%1) of the year (%2).
inline constexpr Text kRunUnderWay{"يجرى الآن حساب آخر لضريبة شهر %1/%2، ولم يحفظ شىء",
                                   "Another tax run of %1/%2 is under way; nothing was written"};
// A record changed by another clerk since it was loaded: the employee (%1),
// and the month (%2) and year (%3) of a monthly record.
inline constexpr Text kMasterChanged{
    "تم تغيير البيانات الأساسية للموظف رقم %1 من جهاز آخر بعد تحميلها، ولم يحفظ التعديل",
    "The master record of employee %1 was changed on another computer since it was loaded, and the change was not "
    "saved"};
inline constexpr Text kMonthChanged{
    "تم تغيير السجل الشهرى للموظف رقم %1 عن شهر %2/%3 من جهاز آخر بعد تحميله، ولم يحفظ التعديل",
    "The monthly record of employee %1 for %2/%3 was changed on another computer since it was loaded, and the change "
    "was not saved"};

} // namespace i18n::failure
