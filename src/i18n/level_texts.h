#pragma once
// Captions and messages that the employee-level and the employer-level
// panels show alike, in both windows. Each level's own table holds only the
// texts in which it differs, and finds these through its namespace
// (i18n::employee::kMonthMissing is i18n::levels::kMonthMissing).

#include "i18n/texts.h"

namespace i18n::levels {

// Captions.
inline constexpr Text kDate{"التاريخ", "Date "};
inline constexpr Text kEmpNum{"رقم الموظف", "Emp Num."};
inline constexpr Text kEmpName{"اسم الموظف", "Emp Name"};
inline constexpr Text kSector{"نوع القطاع", "Sector Type"};
inline constexpr Text kJobKind{"نوع العمل", "Job Type"};
inline constexpr Text kBasicInsurance{" ت.اجتماعية اساسى", "B.S.Insurance "};
inline constexpr Text kVarInsurance{" ت.اجتماعية متغير", "V.S.Insurance "};
inline constexpr Text kBasicSalary{"المرتب الاساسى", "Basic Salary"};
inline constexpr Text kSave{" << حفظ ", "Save>>"};
inline constexpr Text kUpdate{" << تعديل ", "Update>>"};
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
inline constexpr Text kGridSerial{"م", "S"};
inline constexpr Text kGridRevenue{"الايـــراد", "Revenue"};
inline constexpr Text kMonthlyExemption{"ا.ش شهرى", "monthly D.Exmp"};
inline constexpr Text kActualPaid{"المسدد فعليا", "Actual Paid"};
inline constexpr Text kProfitShare{"حصة ارباح", "profit "};
inline constexpr Text kCurrency{"العملة", "Currency"};
inline constexpr Text kSaveLabel{"حفظ", "Save"};
inline constexpr Text kUpdateLabel{"تعديل", "Update"};
inline constexpr Text kDeleteLabel{"حذف", "Delete"};
inline constexpr Text kNewLabel{"جديد", "New"};

// The fixed texts the fields start with or return to.
inline constexpr const char *kZero = "0.00";
inline constexpr const char *kZeroPadded = "00.00";
// The fixed monthly exemption every deductions total includes.
inline constexpr const char *kFixedMonthlyExemption = "333.33";
// The general exemption of an ordinary month.
inline constexpr const char *kOrdinaryGeneralExemption = "416.66";

// Item grids.
inline constexpr Text kInvalidRecord{"خطأ فى اختيار البيان", "Invalid record"};

// The year pick list cannot be left without a year.
inline constexpr Text kYearRequired{"من فضلك يجب ادخال السنة", "Please enter the year"};

// The load's month and year messages.
inline constexpr Text kMonthMissing{"من فضلك ادخل الشهر", "Please enter the month"};
inline constexpr Text kYearMissing{"من فضلك ادخل رقم السنة", "Please enter the year"};

// Save and Update of the master record.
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
inline constexpr Text kAlreadySaved{" سبق حفظ هذا السجل من قبل", " This Employee Record has been already Saved before"};
inline constexpr Text kUpdated{" تم التعديل بنجاح", " The Record has been successfully updated"};
// Update of a number that is not on file.
inline constexpr Text kNotSavedBefore{"لم يتم حفظ هذا السجل من قبل", "This Employee Record has not been saved before"};
// A failing statement of Save or Update: head, "Source: ", source, " Desc: ",
// description and tail, joined with nothing between them.
inline constexpr const char *kFailureSource = "Source: ";
inline constexpr const char *kFailureDescription = " Desc: ";

// Items.
inline constexpr Text kItemNoEmployee{"من فضلك ادخل رقم الموظف", "Please enter employee number"};
inline constexpr Text kVariableWagesFirst{"من فضلك ادخل قيمة المتغيرات اولا", "variable wages must be entered first"};
inline constexpr Text kStampPublicOnly{"يتم اعفاء الدمغة النسبية فى القطاع العام و الحكومى فقط",
                                       "relativity stamp in the public or governmental sector only"};
inline constexpr Text kRevenuesBelowDeductions{"قيمة الايرادات يجب ان تكون اكبر من الاعفاءات",
                                               "Revenues amount must be greater than Deductions amount"};

// The monthly record.
inline constexpr Text kEnterNumber{"يجب ادخال رقم الموظف ", "Please enter employee number "};
inline constexpr Text kNoCurrency{"من فضلك حدد نوع العملة", "please enter currency type"};
inline constexpr Text kMonthAddedBefore{"سبق اضافة هذا البيان من قبل", "This record has been added before"};
// Delete of the monthly record asks first: %1 the employee (number and
// name), %2 the month, %3 the year.
inline constexpr Text kConfirmDeleteMonth{"هل تريد حذف بيان شهر %2 / %3 للموظف %1 ؟",
                                          "Delete the record of month %2/%3 of employee %1?"};
// An item deleted from a stored month, its totals rewritten.
// An update or delete refused because another clerk changed the record on
// a shared server since the panel loaded it; the panel shows it again.
inline constexpr Text kMasterChanged{
    "تم تغيير البيانات الأساسية للموظف رقم %1 من جهاز آخر بعد تحميلها، ولم يحفظ التعديل. تعرض الآن كما هى",
    "The master record of employee %1 was changed on another computer since it was loaded, and your change was not "
    "saved. It is shown again as it is now"};
inline constexpr Text kMonthChanged{
    "تم تغيير السجل الشهرى للموظف رقم %1 عن شهر %2/%3 من جهاز آخر بعد تحميله، ولم يحفظ التعديل. يعرض الآن كما هو",
    "The monthly record of employee %1 for %2/%3 was changed on another computer since it was loaded, and your change "
    "was not saved. It is shown again as it is now"};
inline constexpr Text kItemDeleted{"تم حذف البند و تعديل اجماليات الشهر", "The item has been deleted and the month's totals updated"};


// A month started from the employee's latest earlier month of the year: the
// command (Ctrl+L), the marker while it waits for Save, and its messages.
inline constexpr Text kFromLastMonth{"من الشهر السابق", "From last month"};
inline constexpr Text kFromLastMonthTip{"ملء الشهر من آخر شهر سابق مسجل للموظف (Ctrl+L)",
                                        "Fill the month from the employee's latest earlier month (Ctrl+L)"};
inline constexpr Text kCarriedMarker{"منقول من شهر %1 - لم يحفظ بعد", "From month %1 - not saved yet"};
inline constexpr Text kCarryNoEmployee{"اعرض موظفا مسجلا أولا", "Load an employee on file first"};
inline constexpr Text kCarryMonthOnFile{"لهذا الشهر بيان محفوظ بالفعل", "This month has a record already"};
inline constexpr Text kCarryMonthHasItems{"لهذا الشهر بنود بالفعل: احذفها أو أدخل الشهر يدويا",
                                          "This month has items already: delete them or enter the month by hand"};
inline constexpr Text kCarryNoEarlierMonth{"لا يوجد للموظف شهر سابق مسجل فى سنة %1",
                                           "The employee has no earlier month on file in %1"};
// %1 the month carried from, %2 the items carried, %3 the items left out.
inline constexpr Text kCarriedFrom{"تم نقل بنود و أرقام شهر %1 (%2 بند) إلى الشاشة. لن يحفظ شىء حتى تضغط حفظ",
                                   "The items and figures of month %1 are on the panel (%2 items). Nothing is "
                                   "stored until you Save the month"};
inline constexpr Text kCarriedLeftOut{". تم ترك %1 بند رفضته قواعد البنود أو ليس نوعه فى أى من الدليلين",
                                      ". %1 items were left out by the item rules or for a type in neither catalogue"};
inline constexpr Text kCarriedDropped{"لم يحفظ الشهر المنقول من شهر %1، ولم يحفظ شىء منه",
                                      "The month carried from month %1 was not saved: nothing of it was stored"};
inline constexpr Text kCarryExitQuestion{"لم يحفظ الشهر المنقول من شهر %1. هل تريد الخروج وتركه؟",
                                         "The month carried from month %1 is not saved. Leave the program and lose it?"};
inline constexpr Text kUnsavedExitQuestion{"هل تريد الخروج من البرنامج وفقد التغيير؟",
                                          "Leave the program and lose the change?"};
inline constexpr Text kCarrySaveFirst{"احفظ الشهر المنقول من شهر %1 أولا أو اتركه",
                                      "Save the month carried from month %1 first, or leave it"};

} // namespace i18n::levels

namespace i18n {

// The texts in which the levels' month entry differs, handed to the month
// flow both levels share: each level's table has one of these (kLevelTexts).
struct LevelTexts {
    // Item grid headers.
    const Text &gridDeduction;
    const Text &gridAmount;
    // Adding items.
    const Text &noRevenueType;
    const Text &noRevenueAmount;
    const Text &basicPayNotBelowSalary;
    const Text &revenueDuplicate;
    const Text &noDeductionType;
    const Text &noDeductionAmount;
    const Text &noBasicRate;
    const Text &basicSalaryFirst;
    const Text &noVariableRate;
    const Text &insurancePaid;
    const Text &deductionDuplicate;
    // Deleting items: nothing chosen, and no number on the panel.
    const Text &chooseRevenue;
    const Text &chooseDeduction;
    const Text &itemDeleteNoNumber;
    // Save and Update of the master record: the success and the two parts
    // around a failing statement's words.
    const Text &masterSaved;
    const Text &saveFailedHead;
    const Text &saveFailedTail;
    const Text &updateFailedHead;
    const Text &updateFailedTail;
    // Leaving the basic salary without a salary in it.
    const Text &badBasicSalary;
    // The monthly record.
    const Text &saveNoNumber;
    const Text &saveNoCurrency;
    const Text &monthSaved;
    const Text &updateNotSaved;
    const Text &monthUpdated;
    const Text &deleteNotSaved;
    const Text &monthDeleted;
};

} // namespace i18n
