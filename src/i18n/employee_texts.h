#pragma once
// Captions and messages of the employee-level panel. Texts are used exactly
// as they stand, leading and trailing blanks and stretched letters included.
// The texts it shows as the employer-level panel does are in level_texts.h.

#include "i18n/level_texts.h"

namespace i18n::employee {

using namespace i18n::levels;

// Master record band.
inline constexpr Text kPeriod{"فترة العمل", "Work Period"};
inline constexpr Text kLeaveMonth{"الشهر", "B/E Month"};

// The leave month's caption and frame, and the update command, are named
// differently in the two windows.
inline constexpr Text kLeaveMonthCaptionName{"Label30", "Label28"};
inline constexpr Text kLeaveMonthFrameName{"Shape52", "Shape71"};
inline constexpr Text kUpdateName{"cmd_update_emp", "cmd_update"};

// The insurance percentages explain their ceilings in the Arabic window only.
inline constexpr Text kBasicInsuranceTip{"يتم التأمين على المرتب الاساسى بحد اقصى 700 جنيه ", ""};
inline constexpr Text kVarInsuranceTip{
    "يتم التأمين على المرتب المتغير بحد اقصى( 600 - 660) جنيه سنويا او ( 50  - 55 )جنيه شهريا", ""};

// Item grid headers.
inline constexpr Text kGridDeduction{"الاستقطـــاع", "Deduction"};
inline constexpr Text kGridAmount{"قيمته", "amount"};

// Computed month band.
inline constexpr Text kAllowance{"اعفاء الصناديق", "Funds Allow."};
inline constexpr Text kNet{"الصافى", "Net"};
inline constexpr Text kGeneralExemption{"الاعفاء العام", "General Exemp."};
inline constexpr Text kCarriedExemption{"الاعفاء المرحل", "Carried Exemp."};
inline constexpr Text kTaxBase{"الوعاء الضريبى", "Tax Base"};
inline constexpr Text kTax{"الضريبة", "Tax"};
inline constexpr Text kCalculateTax{"<<حساب الضريبة", "Calculate the Tax >>"};

// Master record messages.
// The general exemption of a whole year, as the field shows it.
inline constexpr const char *kYearExemptionText = "5000.00";
// The load's message for a pension leave month of 0, English in both windows.
inline constexpr Text kLoadFailed{"error occured", "error occured"};
inline constexpr Text kDataIncomplete{"من فضلك ادخل البيان", "Please complete the data"};
inline constexpr Text kInserted{"تم الحفظ بنجاح", " The Record has been successfully Inserted"};
// A failing statement: head, "Source: ", source, " Desc: ", description and
// tail, joined with nothing between them.
inline constexpr Text kSaveFailedHead{"من فضلك حاول مرة أخري", "Please try again"};
inline constexpr Text kUpdateFailedHead{"من فضلك حاول مرة أخري", "Please try agian"};
inline constexpr Text kSaveFailedTail{"حدث الخطأ الأتي في عملية الحفظ ", "error in the save operation "};
inline constexpr Text kUpdateFailedTail{"حدث الخطأ الأتي في عملية التعديل ", "error in the save operation "};
// Arabic window only.
inline constexpr Text kFutureYear{"تاريخ السنة غير صحيح", ""};
inline constexpr Text kBadBasicSalary{"قيمة المرتب الاساسى غير صحيحة", ""};

// Items, monthly record and tax messages.
// Adding items.
inline constexpr Text kNoRevenueType{"يجب تحديد نوع الايراد", "Please determine the Revenue type"};
inline constexpr Text kNoRevenueAmount{"يجب تحديد قيمة الايراد", "Please enter the Revenue amount"};
inline constexpr Text kBasicPayNotBelowSalary{"القيمة غير صحيحة برجاء التأكد من المرتب الاساسى اولا",
                                              "Please check the Basic salary value"};
inline constexpr Text kRevenueDuplicate{"سبق اضافة هذا الايراد من قبل", "This record has been added before"};
inline constexpr Text kNoDeductionType{"يجب تحديد نوع الاستقطاع", "Please determine Deduction type"};
inline constexpr Text kNoDeductionAmount{"يجب تحديد قيمة الاستقطاع", "Please enter the Deduction amount"};
inline constexpr Text kNoBasicRate{"يجب ادخال نسبة التأمينات", "PLease determine the insurance percent factor"};
inline constexpr Text kBasicSalaryFirst{"من فضلك ادخل قيمة المرتب الاساسى اولا", "Please enter the basic salary first"};
inline constexpr Text kNoVariableRate{"يجب ادخال نسبة التأمينات", "Please enter the insurance percent factor"};
inline constexpr Text kInsurancePaid{"تم سداد كافة التأمينات على الاجور المتغيرة لهذا الموظف",
                                     "The insurances have been paid for this year"};
inline constexpr Text kDeductionDuplicate{"سبق اضافة هذا الاستقطاع من قبل", "This record has been added before"};
// Deleting items; the number message is also the first check of Update and
// Delete of the monthly record.
inline constexpr Text kChooseRevenue{"من فضلك يجب اختيار الايراد المراد حذفه", "please choose the Revenue first"};
inline constexpr Text kChooseDeduction{"من فضلك يجب اختيار الاستقطاع المراد حذفه", "please choose the Deduction first"};
// The monthly record.
inline constexpr Text kEnterNumberFirst{"يجب ادخال رقم الموظف ", "Please enter employee number first "};
inline constexpr Text kMonthSaved{"تم حفظ البيان", "Record hased successfully"};
inline constexpr Text kUpdateNotSaved{"لم يتم حفظ هذا البيان من قبل برجاء التأكد من حفظه سابقا",
                                      "This record has to be saved first"};
inline constexpr Text kDeleteNotSaved{"لم يتم حفظ هذا البيان من قبل برجاء التأكد من حفظه سابقا",
                                      "this record has not been saved before"};
inline constexpr Text kMonthUpdated{"تم التعديل بنجاح", "Update succeded"};
inline constexpr Text kMonthDeleted{"تم الحذف بنجاح", "Delete succeded"};
// The resignation refund, followed by the amount; Arabic in both windows.
inline constexpr Text kRefundDue{"ما يجب ان يسترد ", "ما يجب ان يسترد "};
// Save and Update of a month whose tax is not computed from what it shows.
inline constexpr Text kTaxFirst{"من فضلك احسب الضريبة اولا", "Please calculate the tax first"};

// The month flow's texts of this level.
inline constexpr LevelTexts kLevelTexts{
    .gridDeduction = kGridDeduction,
    .gridAmount = kGridAmount,
    .noRevenueType = kNoRevenueType,
    .noRevenueAmount = kNoRevenueAmount,
    .basicPayNotBelowSalary = kBasicPayNotBelowSalary,
    .revenueDuplicate = kRevenueDuplicate,
    .noDeductionType = kNoDeductionType,
    .noDeductionAmount = kNoDeductionAmount,
    .noBasicRate = kNoBasicRate,
    .basicSalaryFirst = kBasicSalaryFirst,
    .noVariableRate = kNoVariableRate,
    .insurancePaid = kInsurancePaid,
    .deductionDuplicate = kDeductionDuplicate,
    .chooseRevenue = kChooseRevenue,
    .chooseDeduction = kChooseDeduction,
    .itemDeleteNoNumber = kEnterNumber,
    .masterSaved = kInserted,
    .saveFailedHead = kSaveFailedHead,
    .saveFailedTail = kSaveFailedTail,
    .updateFailedHead = kUpdateFailedHead,
    .updateFailedTail = kUpdateFailedTail,
    .badBasicSalary = kBadBasicSalary,
    .saveNoNumber = kEnterNumberFirst,
    .saveNoCurrency = kNoCurrency,
    .monthSaved = kMonthSaved,
    .updateNotSaved = kUpdateNotSaved,
    .monthUpdated = kMonthUpdated,
    .deleteNotSaved = kDeleteNotSaved,
    .monthDeleted = kMonthDeleted,
};

} // namespace i18n::employee
