#pragma once
// A month's items imported from a spreadsheet's file: why a file or a line
// is refused (varneth-cli says them in English, the employer panel in its
// language), and the panel's import and template commands. %1, %2, ... are
// the values a message names. Texts are used exactly as they stand.

#include "i18n/texts.h"

namespace i18n::imports {

// The kinds as a refusal names them.
inline constexpr Text kRevenue{"الايراد", "revenue"};
inline constexpr Text kDeduction{"الاستقطاع", "deduction"};

// A file that is no import file.
inline constexpr Text kNeitherEncoding{"الملف ليس نصا بترميز UTF-8 ولا بترميز windows-1256",
                                       "the file is neither UTF-8 nor windows-1256 text"};
inline constexpr Text kNotText{"الملف ليس ملفا نصيا", "the file is not text"};
inline constexpr Text kNoHeader{"يجب أن يكون السطر الأول سطر العناوين %1", "the first line must be the header %1"};
inline constexpr Text kColumns{"عدد أعمدة السطر %1 هو %2، والمطلوب %3", "line %1 has %2 columns, not %3"};

// A field of a line that cannot be taken.
inline constexpr Text kBadEmployee{"رقم الموظف %1 ليس رقما من 5 أرقام على الأكثر",
                                   "the employee number %1 is not a number of up to 5 digits"};
inline constexpr Text kBadKind{"النوع %1 ليس ايرادا ولا استقطاعا", "the kind %1 is neither revenue nor deduction"};
inline constexpr Text kBadCode{"الكود %1 ليس كود نوع من رقمين", "the code %1 is not a two-digit type code"};
inline constexpr Text kBadAmount{"القيمة %1 ليست رقما عشريا بنقطة (مثل 1500.50)",
                                 "the amount %1 is not a plain decimal with a point"};

// A line the employer's records or the item rules refuse.
inline constexpr Text kNotOnFile{"الموظف رقم %1 غير مسجل", "employee %1 is not on file"};
inline constexpr Text kMonthOnFile{"شهر الموظف رقم %1 مسجل من قبل، ويعدل من شاشة تسجيل البيانات",
                                   "the month of employee %1 is on file already; update it on the panel"};
// %1 the kind, %2 the code.
inline constexpr Text kNotInCatalogue{"كود %1 %2 غير موجود فى دليل الأنواع", "the %1 code %2 is not in the catalogue"};
// %1 the kind, %2 the code, %3 the employee, %4 the line.
inline constexpr Text kTwiceInFile{"%1 %2 للموظف رقم %3 موجود من قبل فى السطر %4",
                                   "the %1 %2 of employee %3 is on line %4 already"};
inline constexpr Text kOnFileForMonth{"%1 %2 للموظف رقم %3 مسجل فى هذا الشهر من قبل",
                                      "the %1 %2 of employee %3 is on file for the month already"};
inline constexpr Text kZeroAmount{"القيمة صفر", "the amount is 0"};
// %1 the basic pay, %2 the basic salary, %3 the employee.
inline constexpr Text kBasicPayNotBelowSalary{"الأجر الأساسى %1 ليس أقل من المرتب الاساسى %2 للموظف رقم %3",
                                              "the basic pay %1 is not below the basic salary %2 of employee %3"};
inline constexpr Text kNoBasicRate{"لا توجد نسبة تأمينات على الأجر الأساسى للموظف رقم %1",
                                   "employee %1 has no basic-pay insurance percentage"};
inline constexpr Text kNoBasicSalary{"لا يوجد مرتب أساسى للموظف رقم %1", "employee %1 has no basic salary"};
inline constexpr Text kNoVariableRate{"لا توجد نسبة تأمينات على الأجر المتغير للموظف رقم %1",
                                      "employee %1 has no variable-pay insurance percentage"};
inline constexpr Text kNoVariableWages{"لا توجد أجور متغيرة فى الشهر للموظف رقم %1 لحساب الاستقطاع 02",
                                       "employee %1 has no variable wages in the month for the deduction 02"};
inline constexpr Text kInsurancePaid{"سدد الموظف رقم %1 كل التأمينات على الأجر المتغير لهذه السنة",
                                     "employee %1 has paid the year's variable-pay insurance in full"};
inline constexpr Text kStampDutyNotPublic{"الاستقطاع 07 للقطاع العام فقط، والموظف رقم %1 ليس منه",
                                          "the deduction 07 is for the public sector only, not for employee %1"};
inline constexpr Text kItemRefused{"رفضت قواعد البنود هذا البند", "the item rules refuse the item"};

// A refused line: its row as the spreadsheet shows it, and the reason.
inline constexpr Text kRefusedLine{"السطر %1: %2", "line %1: %2"};

// ------------------------------------------------ the employer panel's commands

inline constexpr Text kImportMonth{"استيراد شهر", "Import a month"};
inline constexpr Text kSaveTemplate{"حفظ نموذج الاستيراد", "Save import template"};
// %1 the file's name, %2 month/year, %3 its lines.
inline constexpr Text kImportQuestion{"سيتم استيراد بنود الملف %1 إلى الشهر %2 (عدد الأسطر: %3).\nهل تريد المتابعة؟",
                                      "The items of the file %1 will be imported into the month %2 (lines: %3).\nGo on?"};
inline constexpr Text kImportRunning{"جارى استيراد الشهر ...", "Importing the month ..."};
// %1 month/year, %2 items, %3 employees.
inline constexpr Text kImportDone{"تم استيراد الشهر %1: عدد البنود %2، عدد الموظفين %3",
                                  "The month %1 was imported: %2 items for %3 employees"};
// %1 the file's name.
inline constexpr Text kImportEmpty{"لا توجد بنود فى الملف %1، ولم يحفظ شىء", "The file %1 has no items: nothing was written"};
// %1 the file's name; the refused lines follow, a line each.
inline constexpr Text kImportRefused{"لم يتم استيراد الملف %1، ولم يحفظ شىء. الأسطر المرفوضة:",
                                     "The file %1 was not imported, nothing was written. Refused lines:"};
// After the first refused lines shown: %1 the others.
inline constexpr Text kImportMore{"... وأسطر أخرى مرفوضة عددها %1", "... and %1 more refused lines"};
// %1 the file's name, %2 why.
inline constexpr Text kImportBadFile{"لا يمكن استيراد الملف %1: %2", "The file %1 cannot be imported: %2"};
inline constexpr Text kImportUnreadable{"تعذر قراءة الملف %1: %2", "The file %1 could not be read: %2"};
// A failing statement: the engine's words follow.
inline constexpr Text kImportFailed{"لم يتم الاستيراد، ولم يحفظ شىء: ", "The file was not imported, nothing was written: "};
// The template saved, or not: the file follows (and on a line of its own the
// system's reason).
inline constexpr Text kTemplateSaved{"تم حفظ نموذج الاستيراد فى الملف ", "The import template was saved in the file "};
inline constexpr Text kTemplateNotSaved{"تعذر حفظ نموذج الاستيراد فى الملف ",
                                        "The import template could not be saved in the file "};

} // namespace i18n::imports
