#pragma once
// Captions and messages of the employer-level panel. Texts are used exactly
// as they stand, leading and trailing blanks included; where both forms are
// Arabic the message reads the same in both windows.

#include "i18n/texts.h"

namespace i18n::employer {

// Heading and date.
inline constexpr Text kHeading{"المرتبات و ما فى حكمها", "Varneth"};
inline constexpr Text kDate{"التاريخ", "Date "};

// Employee band.
inline constexpr Text kEmpNum{"رقم الموظف", "Emp Num."};
inline constexpr Text kEmpName{"اسم الموظف", "Emp Name"};
inline constexpr Text kSector{"نوع القطاع", "Sector Type"};
inline constexpr Text kJobType{"نوع العمل", "Job Type"};
inline constexpr Text kBasicInsurance{" ت.اجتماعية اساسى", "B.S.Insurance "};
inline constexpr Text kVarInsurance{" ت.اجتماعية متغير", "V.S.Insurance "};
inline constexpr Text kBasicSalary{"المرتب الاساسى", "Basic Salary"};
inline constexpr Text kMonthExempt{"ا.ش شهرى", "monthly D.Exmp"};
inline constexpr Text kSave{" << حفظ ", "Save>>"};
inline constexpr Text kUpdate{" << تعديل ", "Update>>"};
// The two windows name their update command differently.
inline constexpr Text kUpdateName{"cmd_update_dist", "cmd_updatedist"};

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
inline constexpr Text kGridExemption{"الاستقطـــاع", "Exemption"};
inline constexpr Text kGridAmount{"قيمته", "Amount"};

// Month band and the command row.
inline constexpr Text kActualPaid{"المسدد فعليا", "Actual Paid"};
inline constexpr Text kProfitShare{"حصة ارباح", "profit "};
inline constexpr Text kCurrency{"العملة", "Currency"};
inline constexpr Text kSaveLabel{"حفظ", "Save"};
inline constexpr Text kUpdateLabel{"تعديل", "Update"};
inline constexpr Text kDeleteLabel{"حذف", "Delete"};
inline constexpr Text kNewLabel{"جديد", "New"};

// Tax-calculation view.
inline constexpr Text kCalculateTax{"<<حساب الضريبة", "Calculate the Tax "};
inline constexpr Text kPrint{"طباعة", "Print"};
// The two windows name their print command differently.
inline constexpr Text kPrintName{"Command5", "Command11"};

// The fixed texts the fields start with or return to.
inline constexpr const char *kZero = "0.00";
inline constexpr const char *kZeroPadded = "00.00";
inline constexpr const char *kMonthlyExemption = "333.33";

// Employee entry.
inline constexpr Text kYearRequired{"من فضلك يجب ادخال السنة", "Please enter the year"};
inline constexpr Text kEnterMonth{"من فضلك ادخل الشهر", "Please enter the month"};
inline constexpr Text kEnterYearNumber{"من فضلك ادخل رقم السنة", "Please enter the year"};
inline constexpr Text kEnterEmployeeNumber{"من فضلك ادخل رقم الموظف", "Please enter the employee number"};
inline constexpr Text kEnterEmployeeName{"من فضلك ادخل اسم الموظف", "Please enter employee name"};
inline constexpr Text kSaveNoSector{"من فضلك حدد قطاع العمل", "Please determine the sector"};
inline constexpr Text kUpdateNoSector{"من فضلك حدد نوع قطاع العمل", "Please determine the sector"};
inline constexpr Text kNoJobType{"من فضلك حدد نوع العمل", "Please determine the Job type"};
inline constexpr Text kSaveNoPercent{"من فضلك حدد نسبة التأمينات", "Please determine insurance percent"};
inline constexpr Text kUpdateNoBasicPercent{"من فضلك حدد نسب التأمينات على الاجر الاساسى",
                                            "Please determine the basic salary insurance percent"};
inline constexpr Text kUpdateNoVarPercent{"من قضلك حدد نسبة التأمينات على الاجور المتغيرة",
                                          "Please determine the variable salaries insurance percent"};
inline constexpr Text kEnterBasicSalary{"من فضلك ادخل المرتب الاساسى", "Please enter the basic salary"};
inline constexpr Text kEmployeeSavedBefore{" سبق حفظ هذا السجل من قبل",
                                           " This Employee Record has been already Saved before"};
inline constexpr Text kEmployeeSaved{"تم الحفظ بنجاح", " The Record has been successfully inserted"};
inline constexpr Text kEmployeeUpdated{" تم التعديل بنجاح", " The Record has been successfully updated"};
inline constexpr Text kTryAgain{"من فضلك حاول مرة أخري", "من فضلك حاول مرة أخري"};
inline constexpr Text kErrorSource{"Source: ", "Source: "};
inline constexpr Text kErrorDesc{" Desc: ", " Desc: "};
inline constexpr Text kSaveFailed{"حدث الخطأ الأتي في عملية الحفظ ", "حدث الخطأ الأتي في عملية الحفظ "};
inline constexpr Text kUpdateFailed{"حدث الخطأ الأتي في عملية التعديل ", "حدث الخطأ الأتي في عملية التعديل "};
inline constexpr Text kBadBasicSalary{"قيمة المرتب الاساسى غير صحيحة", "قيمة المرتب الاساسى غير صحيحة"};

// Items.
inline constexpr Text kAddNoEmployee{"من فضلك ادخل رقم الموظف", "Please enter employee number"};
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
inline constexpr Text kVariableWagesFirst{"من فضلك ادخل قيمة المتغيرات اولا", "variable wages must be entered first"};
inline constexpr Text kInsurancePaid{"تم سداد كافة التأمينات على الاجور المتغيرة لهذا الموظف",
                                     "the insurances have been paid for this year"};
inline constexpr Text kStampPublicOnly{"يتم اعفاء الدمغة النسبية فى القطاع العام و الحكومى فقط",
                                       "relativity stamp in the public or governmental sector only"};
inline constexpr Text kDeductionDuplicate{"سبق اضافة هذا الاستقطاع من قبل", "This exemption has benn added before"};
inline constexpr Text kRevenuesBelowDeductions{"قيمة الايرادات يجب ان تكون اكبر من الاعفاءات",
                                               "Revenues amount must be greater than Deductions amount"};
inline constexpr Text kChooseRevenue{"من فضلك يجب اختيار الايراد المراد حذفه", "Please choose the revenue"};
inline constexpr Text kChooseDeduction{"من فضلك يجب اختيار الاستقطاع المراد حذفه", "Please choose the exemption"};
inline constexpr Text kDeleteNoEmployee{"يجب ادخال رقم الموظف ", "Please enter employee number"};
inline constexpr Text kInvalidRecord{"خطأ فى اختيار البيان", "Invalid record"};

// Monthly totals.
inline constexpr Text kTotalsNoEmployee{"يجب ادخال رقم الموظف ", "Please enter employee number"};
inline constexpr Text kSaveNoCurrency{"يجب تحديد نوع العملة", "please enter currency type"};
inline constexpr Text kUpdateNoCurrency{"من فضلك حدد نوع العملة", "please enter currency type"};
inline constexpr Text kMonthAddedBefore{"سبق اضافة هذا البيان من قبل", "This record has been added before"};
inline constexpr Text kMonthSaved{"تم حفظ البيان", "Save succeeded"};
inline constexpr Text kMonthNotSaved{"لم يتم حفظ هذا البيان من قبل برجاء حفظه اولا",
                                    "this recored needs to be saved first"};
inline constexpr Text kMonthUpdated{"تم التعديل بنجاح", "update succeeded"};
inline constexpr Text kDeleteNotSaved{"لم يتم حفظ هذا السجل من قبل برجاء التأكد من حفظه سابقا",
                                      "this recored needs to be saved first"};
inline constexpr Text kDeleteTotalsNoEmployee{"يجب ادخال رقم الموظف ", "Please enter employee number "};
inline constexpr Text kMonthDeleted{"تم الحذف بنجاح", "Delete succeeded"};

// Tax-calculation view.
inline constexpr Text kTaxNoMonth{"من فضلك ادخل الشهر", "Please enter the month"};
inline constexpr Text kTaxNoYear{"من فضلك ادخل السنة", "Please enter the year"};
inline constexpr Text kTaxDone{"تم حساب الضريبة لهذه الجهة بنجاح", "تم حساب الضريبة لهذه الجهة بنجاح"};

} // namespace i18n::employer
