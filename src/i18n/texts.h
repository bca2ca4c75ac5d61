#pragma once
// Every caption and message of the program, in its Arabic and English form.
// Texts are used exactly as they stand, trailing blanks included.

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <variant>

namespace i18n {

enum class Lang { Arabic, English };

struct Text {
    const char *ar;
    const char *en;
    QString in(Lang lang) const;
};

// A message made before its language is known: a text whose %1, %2, ... (up
// to %9) take the values in order, each a plain value or a word of the
// language. A value is put in as it is, even when it holds a %.
struct Message {
    using Value = std::variant<QString, Text>;

    Message() = default;
    Message(const Text &text, std::initializer_list<Value> values = {}) : text(text), values(values) {}

    QString in(Lang lang) const;
    // No message: what the default gives.
    bool isEmpty() const { return !text; }

    std::optional<Text> text;
    QList<Value> values;
};

// Start-up. The second-copy refusal exists in Arabic only: no language has
// been chosen when it is shown.
inline constexpr Text kSecondCopy{"لا يمكن فتح اكثر من نسخة فى نفس الوقت",
                                  "لا يمكن فتح اكثر من نسخة فى نفس الوقت"};

// A database setting beside the program that names no server; %1 is the
// settings file. Both languages: none is chosen yet.
inline constexpr Text kNoServerSetting{
    "إعداد قاعدة البيانات فى %1 ليس عنوان خادم PostgreSQL (postgresql://...)",
    "The database setting in %1 is not the address of a PostgreSQL server (postgresql://...)"};

// Main window captions and object names.
inline constexpr Text kMainCaption{"المرتبات وما فى حكمها",
                                   "Wages and Salaries Income Tax calculator"};
inline constexpr Text kMainObjectName{"frm_Emp_Data", "frm_Emp_Data_Eng"};

// Splash picture.
inline constexpr Text kSplashTitle{"الضريبة على المرتبات وما فى حكمها",
                                   "Income Tax on Wages and Salaries"};

// Pick-list items shared by the panels. Each item begins with its code digit
// and a hyphen; the stored value is that digit.
struct Items {
    QStringList ar;
    QStringList en;
    QStringList in(Lang lang) const { return lang == Lang::Arabic ? ar : en; }
};
const Items &sectorItems();          // employer level and the stored codes
const Items &sectorItemsEmployee();  // employee level: Arabic item 0 has a blank after the hyphen
const Items &jobKindItems();
const Items &workPeriodItems();
const Items &currencyItems();
QStringList basicInsuranceItems();    // "0", "13", "13.5", "14"
QStringList variableInsuranceItems(); // "0", "10", "11"
QStringList monthItems();             // "1" to "12"
// The name of a month (1 to 12) and its year: "March 2008", "مارس 2008".
QString monthAndYear(int month, const QString &year, Lang lang);

} // namespace i18n

namespace i18n {

// Menu strip.
inline constexpr Text kMenuMain{"القائمة الرئيسية", "Main Menu"};
inline constexpr Text kMenuEmployee{"على مستوى الموظف", "Employee Level"};
inline constexpr Text kMenuEmployer{"على مستوى الجهة", "Employer Level"};
inline constexpr Text kMenuReports{"تقارير", "Reports"};
inline constexpr Text kMenuExit{"خــــروج", "Exit"};
inline constexpr Text kMenuOther{"أخرى", "Other"};
inline constexpr Text kNotice{"التأمينات على الاجور المتغيرة فى حدود 6000 سنوى",
                              "Varaible insurance salary has maximum of 6000 L.E per year"};

// Employer-level choices and the reports menu.
inline constexpr Text kChoiceDataEntry{"تسجيل بيانات", "Data Entery"};
inline constexpr Text kChoiceTax{"حساب ضريبة", "Calculate Tax"};
inline constexpr Text kReportDetail{"تقرير تفصيلى", "detailed Report"};
inline constexpr Text kReportTotals{"تقرير اجمالى", "Totals Report"};

} // namespace i18n
