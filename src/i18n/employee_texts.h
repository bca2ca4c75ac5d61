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

} // namespace i18n::employee
