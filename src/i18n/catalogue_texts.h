#pragma once
// Captions and messages of the additional types panel. Texts are used exactly
// as they stand, leading and trailing blanks and stretched letters included.

#include "i18n/texts.h"

namespace i18n::catalogue {

inline constexpr Text kTitle{"اضافة ايرادات و استقطاعات جديدة", "Additional Types of Revenues and Deductions"};

// Revenue half.
inline constexpr Text kRevenueCode{"كود الايراد", "Revenue code"};
inline constexpr Text kRevenueName{" الايراد", "Revenue name"};
inline constexpr Text kAddRevenue{" << اضافة ايراد ", "Add Revenue>>"};

// Deduction half.
inline constexpr Text kDeductionCode{"كود الاستقطاع", " Ded.code"};
inline constexpr Text kDeductionName{" الاستقطاع", " Ded.name"};
inline constexpr Text kAddDeduction{" << اضافة اعفاء ", "Add Deduction>>"};

// Catalogue grid headers.
inline constexpr Text kGridSerial{"م", "s"};
inline constexpr Text kGridRevenueCode{" كود الايراد", "Revenue code"};
inline constexpr Text kGridRevenueName{"مسمى الايراد", "Revenue name"};
inline constexpr Text kGridDeductionCode{" كود الاستقطـــاع", " Deduction code"};
inline constexpr Text kGridDeductionName{"مسمى الاستقطاع", "Deduction name"};

// Messages.
inline constexpr Text kEnterRevenueName{"من فضلك يجب ادخال مسمى الايراد", "Please enter the Revenue name"};
inline constexpr Text kEnterDeductionName{"من فضلك يجب ادخال مسمى الاستقطاع", "Please enter the Deduction name"};
inline constexpr Text kNoRevenueCodeLeft{"لا يوجد كود ايراد متاح، جميع الاكواد حتى 99 مستخدمة",
                                         "No revenue code is free: every code up to 99 is in use"};
inline constexpr Text kNoDeductionCodeLeft{"لا يوجد كود استقطاع متاح، جميع الاكواد حتى 99 مستخدمة",
                                           "No deduction code is free: every code up to 99 is in use"};
inline constexpr Text kInvalidRecord{"خطأ فى اختيار البيان", "Invalid record"};

} // namespace i18n::catalogue
