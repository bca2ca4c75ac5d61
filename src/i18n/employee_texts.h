#pragma once
// Captions and messages of the employee-level panel. Texts are used exactly
// as they stand, leading and trailing blanks and stretched letters included.

#include "i18n/texts.h"

namespace i18n::employee {

// Master record band.
inline constexpr Text kDate{"التاريخ", "Date "};
inline constexpr Text kEmpNum{"رقم الموظف", "Emp Num."};
inline constexpr Text kEmpName{"اسم الموظف", "Emp Name"};
inline constexpr Text kSector{"نوع القطاع", "Sector Type"};
inline constexpr Text kJobKind{"نوع العمل", "Job Type"};
inline constexpr Text kBasicInsurance{" ت.اجتماعية اساسى", "B.S.Insurance "};
inline constexpr Text kVarInsurance{" ت.اجتماعية متغير", "V.S.Insurance "};
inline constexpr Text kPeriod{"فترة العمل", "Work Period"};
inline constexpr Text kLeaveMonth{"الشهر", "B/E Month"};
inline constexpr Text kBasicSalary{"المرتب الاساسى", "Basic Salary"};
inline constexpr Text kSave{" << حفظ ", "Save>>"};
inline constexpr Text kUpdate{" << تعديل ", "Update>>"};

// The leave month's caption and frame, and the update command, are named
// differently in the two windows.
inline constexpr Text kLeaveMonthCaptionName{"Label30", "Label28"};
inline constexpr Text kLeaveMonthFrameName{"Shape52", "Shape71"};
inline constexpr Text kUpdateName{"cmd_update_emp", "cmd_update"};

// The insurance percentages explain their ceilings in the Arabic window only.
inline constexpr Text kBasicInsuranceTip{"يتم التأمين على المرتب الاساسى بحد اقصى 700 جنيه ", ""};
inline constexpr Text kVarInsuranceTip{
    "يتم التأمين على المرتب المتغير بحد اقصى( 600 - 660) جنيه سنويا او ( 50  - 55 )جنيه شهريا", ""};

// Items band.
inline constexpr Text kRevenue{" الايراد", "Revenue"};
inline constexpr Text kRevenueAmount{"قيمة الايراد", "Revenue amt."};
inline constexpr Text kAddRevenue{" << اضافة ايراد ", "Add Revenue>>"};
inline constexpr Text kDeleteRevenue{" حذف ايراد >>", "<<Delete Revenue"};
inline constexpr Text kTotalRevenues{"اجمالى الايرادات", "Total Revenues"};
inline constexpr Text kDeduction{"نوع الاعفاء", "Deduction"};
inline constexpr Text kDeductionAmount{"قيمة الاعفاء", "Deduction amt."};
inline constexpr Text kAddDeduction{" << اضافة اعفاء ", "Add Deduction>>"};
inline constexpr Text kDeleteDeduction{" حذف اعفاء >>", "<<Delete Deduction"};
inline constexpr Text kTotalDeductions{"اجمالى الاعفاءات", "Total Deductions"};

// Item grid headers.
inline constexpr Text kGridSerial{"م", "S"};
inline constexpr Text kGridRevenue{"الايـــراد", "Revenue"};
inline constexpr Text kGridDeduction{"الاستقطـــاع", "Deduction"};
inline constexpr Text kGridAmount{"قيمته", "amount"};

// Computed month band.
inline constexpr Text kMonthlyExemption{"ا.ش شهرى", "monthly D.Exmp"};
inline constexpr Text kActualPaid{"المسدد فعليا", "Actual Paid"};
inline constexpr Text kAllowance{"اعفاء الصناديق", "Funds Allow."};
inline constexpr Text kNet{"الصافى", "Net"};
inline constexpr Text kGeneralExemption{"الاعفاء العام", "General Exemp."};
inline constexpr Text kCarriedExemption{"الاعفاء المرحل", "Carried Exemp."};
inline constexpr Text kProfitShare{"حصة ارباح", "profit "};
inline constexpr Text kTaxBase{"الوعاء الضريبى", "Tax Base"};
inline constexpr Text kTax{"الضريبة", "Tax"};
inline constexpr Text kCurrency{"العملة", "Currency"};
inline constexpr Text kCalculateTax{"<<حساب الضريبة", "Calculate the Tax >>"};

// Command row.
inline constexpr Text kSaveLabel{"حفظ", "Save"};
inline constexpr Text kUpdateLabel{"تعديل", "Update"};
inline constexpr Text kDeleteLabel{"حذف", "Delete"};
inline constexpr Text kNewLabel{"جديد", "New"};

// The fixed texts the fields start with or return to.
inline constexpr const char *kZero = "0.00";
inline constexpr const char *kZeroPadded = "00.00";
inline constexpr const char *kFixedMonthlyExemption = "333.33";
inline constexpr const char *kOrdinaryGeneralExemption = "416.66";

// Item grids.
inline constexpr Text kInvalidRecord{"خطأ فى اختيار البيان", "Invalid record"};

// Field checks.
inline constexpr Text kYearRequired{"من فضلك يجب ادخال السنة", "Please enter the year"};

// Master record messages.
// The general exemption of a whole year, as the field shows it.
inline constexpr const char *kYearExemptionText = "5000.00";
inline constexpr Text kMonthMissing{"من فضلك ادخل الشهر", "Please enter the month"};
inline constexpr Text kYearMissing{"من فضلك ادخل رقم السنة", "Please enter the year"};
// The load's message for a pension leave month of 0, English in both windows.
inline constexpr Text kLoadFailed{"error occured", "error occured"};
inline constexpr Text kNumberMissing{"من فضلك ادخل رقم الموظف", "Please enter the employee number"};
inline constexpr Text kNameMissing{"من فضلك ادخل اسم الموظف", "Please enter employee name"};
inline constexpr Text kSaveSectorMissing{"من فضلك حدد قطاع العمل", "Please determine the sector"};
inline constexpr Text kUpdateSectorMissing{"من فضلك حدد نوع قطاع العمل", "Please determine the sector"};
inline constexpr Text kJobKindMissing{"من فضلك حدد نوع العمل", "Please determine the Job type"};
inline constexpr Text kSaveInsuranceMissing{"من فضلك حدد نسبة التأمينات", "Please determine insurance percent"};
inline constexpr Text kUpdateBasicInsuranceMissing{"من فضلك حدد نسب التأمينات على الاجر الاساسى",
                                                   "Please determine the basic salary insurance percent"};
inline constexpr Text kUpdateVarInsuranceMissing{"من قضلك حدد نسبة التأمينات على الاجور المتغيرة",
                                                 "Please determine the variable salaries insurance percent"};
inline constexpr Text kBasicSalaryMissing{"من فضلك ادخل المرتب الاساسى", "Please enter the basic salary"};
inline constexpr Text kDataIncomplete{"من فضلك ادخل البيان", "Please complete the data"};
inline constexpr Text kAlreadySaved{" سبق حفظ هذا السجل من قبل", " This Employee Record has been already Saved before"};
inline constexpr Text kInserted{"تم الحفظ بنجاح", " The Record has been successfully Inserted"};
inline constexpr Text kUpdated{" تم التعديل بنجاح", " The Record has been successfully updated"};
// Update of a number that is not on file.
inline constexpr Text kNotSavedBefore{"لم يتم حفظ هذا السجل من قبل", "This Employee Record has not been saved before"};
// A failing statement: head, "Source: ", source, " Desc: ", description and
// tail, joined with nothing between them.
inline constexpr Text kSaveFailedHead{"من فضلك حاول مرة أخري", "Please try again"};
inline constexpr Text kUpdateFailedHead{"من فضلك حاول مرة أخري", "Please try agian"};
inline constexpr const char *kFailureSource = "Source: ";
inline constexpr const char *kFailureDescription = " Desc: ";
inline constexpr Text kSaveFailedTail{"حدث الخطأ الأتي في عملية الحفظ ", "error in the save operation "};
inline constexpr Text kUpdateFailedTail{"حدث الخطأ الأتي في عملية التعديل ", "error in the save operation "};
// Arabic window only.
inline constexpr Text kFutureYear{"تاريخ السنة غير صحيح", ""};
inline constexpr Text kBadBasicSalary{"قيمة المرتب الاساسى غير صحيحة", ""};

// Items, monthly record and tax messages.
// Adding items (the month and year messages are the load's).
inline constexpr Text kItemNoEmployee{"من فضلك ادخل رقم الموظف", "Please enter employee number"};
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
inline constexpr Text kVariableWagesFirst{"من فضلك ادخل قيمة المتغيرات اولا", "variable wages must be entered first"};
inline constexpr Text kInsurancePaid{"تم سداد كافة التأمينات على الاجور المتغيرة لهذا الموظف",
                                     "The insurances have been paid for this year"};
inline constexpr Text kStampPublicOnly{"يتم اعفاء الدمغة النسبية فى القطاع العام و الحكومى فقط",
                                       "relativity stamp in the public or governmental sector only"};
inline constexpr Text kDeductionDuplicate{"سبق اضافة هذا الاستقطاع من قبل", "This record has been added before"};
inline constexpr Text kRevenuesBelowDeductions{"قيمة الايرادات يجب ان تكون اكبر من الاعفاءات",
                                               "Revenues amount must be greater than Deductions amount"};
// Deleting items; the number message is also the first check of Update and
// Delete of the monthly record.
inline constexpr Text kChooseRevenue{"من فضلك يجب اختيار الايراد المراد حذفه", "please choose the Revenue first"};
inline constexpr Text kChooseDeduction{"من فضلك يجب اختيار الاستقطاع المراد حذفه", "please choose the Deduction first"};
inline constexpr Text kEnterNumber{"يجب ادخال رقم الموظف ", "Please enter employee number "};
// The monthly record.
inline constexpr Text kEnterNumberFirst{"يجب ادخال رقم الموظف ", "Please enter employee number first "};
inline constexpr Text kNoCurrency{"من فضلك حدد نوع العملة", "please enter currency type"};
inline constexpr Text kMonthAddedBefore{"سبق اضافة هذا البيان من قبل", "This record has been added before"};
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

} // namespace i18n::employee
