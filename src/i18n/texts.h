#pragma once
// Every caption and message of the program, in its Arabic and English form.
// Texts are used exactly as they stand, trailing blanks included.

#include <QString>

namespace i18n {

enum class Lang { Arabic, English };

struct Text {
    const char *ar;
    const char *en;
    QString in(Lang lang) const;
};

// Start-up. The second-copy refusal exists in Arabic only: no language has
// been chosen when it is shown.
inline constexpr Text kSecondCopy{"لا يمكن فتح اكثر من نسخة فى نفس الوقت",
                                  "لا يمكن فتح اكثر من نسخة فى نفس الوقت"};

// Main window captions and object names.
inline constexpr Text kMainCaption{"المرتبات وما فى حكمها",
                                   "Wages and Salaries Income Tax calculator"};
inline constexpr Text kMainObjectName{"frm_Emp_Data", "frm_Emp_Data_Eng"};

// Splash picture.
inline constexpr Text kSplashTitle{"الضريبة على المرتبات وما فى حكمها",
                                   "Income Tax on Wages and Salaries"};

} // namespace i18n
