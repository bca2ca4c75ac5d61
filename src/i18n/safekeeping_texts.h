#pragma once
// Messages about the database file itself: its backups and its soundness.

#include "i18n/texts.h"

namespace i18n::safekeeping {

// %1 the backups folder, %2 the reason.
inline constexpr Text kBackupFailed{
    "تعذر حفظ نسخة احتياطية من قاعدة البيانات فى المجلد:\n%1\nالسبب: %2\nسيستمر العمل بدون نسخة احتياطية.",
    "A backup of the database could not be written to the folder:\n%1\nReason: %2\nThe work goes on without a "
    "backup."};

// Shown at start-up before a language is chosen: the Arabic text, then the
// English one. %1 the database file.
inline constexpr Text kDamaged{"ملف قاعدة البيانات تالف ولن يعمل البرنامج عليه:\n%1",
                               "The database file is damaged; the program will not work on it:\n%1"};
// %1 the newest sound backup, %2 the command that puts it in place.
inline constexpr Text kNewestBackup{"أحدث نسخة احتياطية منه:\n%1\nلاسترجاعها أغلق البرنامج ثم نفذ:\n%2",
                                    "Its newest backup is:\n%1\nTo put it in place, close the program and run:\n%2"};
inline constexpr Text kNoBackup{"لا توجد منه نسخة احتياطية.", "There is no backup of it."};
inline constexpr Text kNoSoundBackup{"لا توجد منه نسخة احتياطية سليمة.", "There is no sound backup of it."};

} // namespace i18n::safekeeping
