#pragma once
// Captions and messages of the employer-level panel. Texts are used exactly
// as they stand, leading and trailing blanks included; where both forms are
// Arabic the message reads the same in both windows. The texts it shows as
// the employee-level panel does are in level_texts.h.

#include "i18n/level_texts.h"

namespace i18n::employer {

using namespace i18n::levels;

// Heading.
inline constexpr Text kHeading{"المرتبات و ما فى حكمها", "Varneth"};

// The two windows name their update command differently.
inline constexpr Text kUpdateName{"cmd_update_dist", "cmd_updatedist"};

// Item grid headers.
inline constexpr Text kGridExemption{"الاستقطـــاع", "Exemption"};
inline constexpr Text kGridAmount{"قيمته", "Amount"};

// Tax-calculation view.
inline constexpr Text kCalculateTax{"<<حساب الضريبة", "Calculate the Tax "};
inline constexpr Text kPrint{"طباعة", "Print"};
// The two windows name their print command differently.
inline constexpr Text kPrintName{"Command5", "Command11"};

// Employee entry.
inline constexpr Text kEmployeeSaved{"تم الحفظ بنجاح", " The Record has been successfully inserted"};
// A failing statement of Save or Update, in Arabic in both windows: head,
// "Source: ", source, " Desc: ", description and tail.
inline constexpr Text kTryAgain{"من فضلك حاول مرة أخري", "من فضلك حاول مرة أخري"};
inline constexpr Text kSaveFailed{"حدث الخطأ الأتي في عملية الحفظ ", "حدث الخطأ الأتي في عملية الحفظ "};
inline constexpr Text kUpdateFailed{"حدث الخطأ الأتي في عملية التعديل ", "حدث الخطأ الأتي في عملية التعديل "};
inline constexpr Text kBadBasicSalary{"قيمة المرتب الاساسى غير صحيحة", "قيمة المرتب الاساسى غير صحيحة"};

// Items.
inline constexpr Text kNoRevenueType{"يجب تحديد نوع الايراد", "Please enter the revenue type"};
inline constexpr Text kNoRevenueAmount{"يجب تحديد قيمة الايراد", "Please enter the revenue amount"};
inline constexpr Text kBasicPayTooHigh{"القيمة غير صحيحة برجاء التأكد من المرتب الاساسى اولا",
                                       "Please check the value of the Basic salary"};
inline constexpr Text kRevenueDuplicate{"سبق اضافة هذا الايراد من قبل", "This Revenue has been added before"};
inline constexpr Text kNoDeductionType{"يجب تحديد نوع الاستقطاع", "Please enter the exemption type"};
inline constexpr Text kNoDeductionAmount{"يجب تحديد قيمة الاستقطاع", "Please enter the exemption amount"};
inline constexpr Text kNoInsuranceRate{"يجب ادخال نسبة التأمينات",
                                      "Please determine the percent of the insurance factor"};
inline constexpr Text kBasicSalaryFirst{"من فضلك ادخل قيمة المرتب الاساسى اولا", "Basic salary must be entered first"};
inline constexpr Text kInsurancePaid{"تم سداد كافة التأمينات على الاجور المتغيرة لهذا الموظف",
                                     "the insurances have been paid for this year"};
inline constexpr Text kDeductionDuplicate{"سبق اضافة هذا الاستقطاع من قبل", "This exemption has benn added before"};
inline constexpr Text kChooseRevenue{"من فضلك يجب اختيار الايراد المراد حذفه", "Please choose the revenue"};
inline constexpr Text kChooseDeduction{"من فضلك يجب اختيار الاستقطاع المراد حذفه", "Please choose the exemption"};
// An item delete, Save and Update of the monthly totals without an employee
// number (Delete of the totals has the level's shared kEnterNumber).
inline constexpr Text kNoEmployeeNumber{"يجب ادخال رقم الموظف ", "Please enter employee number"};

// Monthly totals.
inline constexpr Text kSaveNoCurrency{"يجب تحديد نوع العملة", "please enter currency type"};
inline constexpr Text kMonthSaved{"تم حفظ البيان", "Save succeeded"};
inline constexpr Text kMonthNotSaved{"لم يتم حفظ هذا البيان من قبل برجاء حفظه اولا",
                                    "this recored needs to be saved first"};
inline constexpr Text kMonthUpdated{"تم التعديل بنجاح", "update succeeded"};
inline constexpr Text kDeleteNotSaved{"لم يتم حفظ هذا السجل من قبل برجاء التأكد من حفظه سابقا",
                                      "this recored needs to be saved first"};
inline constexpr Text kMonthDeleted{"تم الحذف بنجاح", "Delete succeeded"};

// Tax-calculation view: the year message of the calculate and print
// commands (the month message is the load's).
inline constexpr Text kTaxNoYear{"من فضلك ادخل السنة", "Please enter the year"};
inline constexpr Text kTaxDone{"تم حساب الضريبة لهذه الجهة بنجاح", "تم حساب الضريبة لهذه الجهة بنجاح"};
// The month made from the month before for the whole employer.
inline constexpr Text kCarryMonth{"ترحيل الشهر السابق", "Carry last month"};
inline constexpr Text kCarryJanuary{"لا يوجد شهر سابق لشهر يناير فى نفس السنة", "January has no earlier month in the year"};
// %1 month/year, %2 employees made, %3 who left, %4 already entered.
inline constexpr Text kCarryQuestion{
    "سيتم إنشاء الشهر %1 من الشهر السابق.\nعدد الموظفين: %2، ولن يتم إنشاؤه لعدد %3 ترك العمل ولعدد %4 مسجل له هذا الشهر من قبل.\nهل تريد المتابعة؟",
    "The month %1 will be made from the month before.\nEmployees: %2; left out: %3 who left, %4 already entered.\nGo on?"};
// %1 month/year, %2 who left, %3 already entered.
inline constexpr Text kCarryNothing{"لا يوجد موظفون لإنشاء الشهر %1 لهم من الشهر السابق (%2 ترك العمل، %3 مسجل من قبل)",
                                    "No employee to make the month %1 for from the month before (%2 who left, %3 already entered)"};
inline constexpr Text kCarryDone{"تم إنشاء الشهر %1، عدد الموظفين: %2", "The month %1 was made; employees: %2"};
// The rules refuse an item again when a ceiling is reached or the basic pay
// is no longer below the basic salary.
inline constexpr Text kCarryLeftOut{"، وتم ترك %1 بند رفضته قواعد البنود أو ليس نوعه فى أى من الدليلين",
                                    "; %1 items were left out by the item rules or for a type in neither catalogue"};
inline constexpr Text kCarryFailed{"لم يتم إنشاء الشهر، ولم يحفظ شىء: ", "The month was not made, nothing was written: "};
inline constexpr Text kCarryRunning{"جارى إنشاء الشهر ...", "Making the month ..."};
// A run that stopped at an employee: the number and the engine's words
// follow; the employees before him keep their results.
inline constexpr Text kTaxStopped{"توقف حساب الضريبة عند الموظف رقم ", "The tax run stopped at employee number "};
inline constexpr Text kTaxRunFailed{"لم يتم حساب الضريبة: ", "The tax was not computed: "};
inline constexpr Text kTaxKept{"تم حفظ ضريبة الموظفين قبله", "The employees before him keep their computed tax"};
// The progress of a run.
inline constexpr Text kTaxRunning{"جارى حساب الضريبة ...", "Calculating the tax ..."};
// The month's state under the commands: %1 the month and year, %2 the
// employees with a record; then whether and when it was computed, %1 how
// many, %2 when; %1 changed since; and when the stored tax is stale, why.
inline constexpr Text kStateRecords{"%1: عدد الموظفين المسجل لهم الشهر %2", "%1: %2 employees with a record"};
inline constexpr Text kStateNotComputed{"لم تحسب الضريبة بعد", "not computed yet"};
inline constexpr Text kStateComputed{"حسبت ضريبة %1 منهم فى آخر حساب (%2)", "%1 computed by the last run (%2)"};
inline constexpr Text kStateChanged{"تغير %1 منذ ذلك", "%1 changed since"};
inline constexpr Text kStateStale{"الضريبة المحفوظة لهذا الشهر غير محدثة: احسب الضريبة قبل الطباعة",
                                  "The stored tax of this month is out of date: calculate the tax before printing"};

// The month flow's texts of this level.
inline constexpr LevelTexts kLevelTexts{
    .gridDeduction = kGridExemption,
    .gridAmount = kGridAmount,
    .noRevenueType = kNoRevenueType,
    .noRevenueAmount = kNoRevenueAmount,
    .basicPayNotBelowSalary = kBasicPayTooHigh,
    .revenueDuplicate = kRevenueDuplicate,
    .noDeductionType = kNoDeductionType,
    .noDeductionAmount = kNoDeductionAmount,
    .noBasicRate = kNoInsuranceRate,
    .basicSalaryFirst = kBasicSalaryFirst,
    .noVariableRate = kNoInsuranceRate,
    .insurancePaid = kInsurancePaid,
    .deductionDuplicate = kDeductionDuplicate,
    .chooseRevenue = kChooseRevenue,
    .chooseDeduction = kChooseDeduction,
    .itemDeleteNoNumber = kNoEmployeeNumber,
    .masterSaved = kEmployeeSaved,
    .saveFailedHead = kTryAgain,
    .saveFailedTail = kSaveFailed,
    .updateFailedHead = kTryAgain,
    .updateFailedTail = kUpdateFailed,
    .badBasicSalary = kBadBasicSalary,
    .saveNoNumber = kNoEmployeeNumber,
    .saveNoCurrency = kSaveNoCurrency,
    .monthSaved = kMonthSaved,
    .updateNotSaved = kMonthNotSaved,
    .monthUpdated = kMonthUpdated,
    .deleteNotSaved = kDeleteNotSaved,
    .monthDeleted = kMonthDeleted,
};

} // namespace i18n::employer
