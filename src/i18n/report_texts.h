#pragma once
// Captions and messages of the totals report and the detail report. Texts
// are used exactly as they stand, leading and trailing blanks included.

#include "i18n/texts.h"

namespace i18n::report {

// ------------------------------------------------------------ totals report

inline constexpr Text kTotalsName{"frm_Reports", "frm_reports_eng"};
inline constexpr Text kTotalsTitle{"تقرير بحساب ضريبة المرتبات و الاجور للعاملين ",
                                   "Calculating the salary tax for employees for the  period"};
inline constexpr Text kFrom{"عن الفترة من", " From"};
inline constexpr Text kTo{"الى", "To"};
inline constexpr Text kYear{"عام", "Year"};
inline constexpr Text kPageNum{"رقم الصفحة", "Page Num"};
inline constexpr Text kPrintDate{"تاريخ الطباعة", "Print Date"};
inline constexpr Text kBack{"عودة", "Back"};

// The columns of the report grid, in reading order.
inline constexpr Text kSerial{"م", "S"};
inline constexpr Text kName{"الاسم", "Name"};
inline constexpr Text kRevenues{"اجمالى الايرادات", "Total Revenues"};
inline constexpr Text kDeductions{"اجمالى الاعفاءات", "Total Deductions"};
inline constexpr Text kPaid{"ما تم سداده للتأمين فعليا", "Actual Paid "};
inline constexpr Text kTax{"الضريبة", "Tax"};

// Arabic window's range checks.
inline constexpr Text kYearWrongAr{"تاريخ السنة غير صحيح", "تاريخ السنة غير صحيح"};
inline constexpr Text kDateWrongAr{"يجب ادخال التاريخ بطريقة صحيحة", "يجب ادخال التاريخ بطريقة صحيحة"};

// English window's range checks (the English window only shows them).
inline constexpr Text kEnterDay{"", "Please enter the day"};
inline constexpr Text kInvalidDay{"", "Invalid Day"};
inline constexpr Text kEnterMonth{"", "Please enter the month"};
inline constexpr Text kInvalidMonth{"", "Invalid month"};
inline constexpr Text kEnterYear{"", "Please enter the year"};
inline constexpr Text kInvalidYear{"", "Invalid year"};
inline constexpr Text kInvalidDate{"", "Invalid Date"};
inline constexpr Text kEnterDate{"", "Please enter the date"};
inline constexpr Text kFirstDateFormat{"", "Inalid Date Format"};
inline constexpr Text kLastDateFormat{"", "Invalid Date Format"};

// The page questions, in Arabic in both windows, and their title.
inline constexpr Text kPrintPageQuestion{"هل تريد طباعة هذه الصفحة؟", "هل تريد طباعة هذه الصفحة؟"};
inline constexpr Text kLastPageQuestion{"هذه اخر صفحة فى التقرير هل تريد طباعتها؟",
                                        "هذه اخر صفحة فى التقرير هل تريد طباعتها؟"};
inline constexpr Text kQuestionTitle{"طباعة التقرير", "طباعة التقرير"};

// ------------------------------------------------------------ detail report

inline constexpr Text kDetailName{"frm_report_details", "frm_Report_details_eng"};
inline constexpr Text kDetailTitle{"تقرير تفصيلى", "Detailed Report"};
inline constexpr Text kDate{"التاريخ", "Date"};
inline constexpr Text kEmpName{"اسم الموظف", "Employee Name"};
inline constexpr Text kRevenueColumn{"الايرادات", "Revenues"};
inline constexpr Text kAmountColumn{"المبلغ", "Total"};
inline constexpr Text kDeductionColumn{"الاعفاءات", "Exempltions"};
inline constexpr Text kOtherColumn{"اخرى", "Other"};
inline constexpr Text kTotal{"        الاجمالى", "Total"};
inline constexpr Text kPrint{"طباعة", "Print"};

inline constexpr Text kBasicSalaryLine{"المرتب الاساسى", "basic salary"};
inline constexpr Text kPaidLine{"المسدد فعليا للصناديق الخاصة", "Actual Paid for special boxes"};
inline constexpr Text kGeneralExemptionLine{"الاعفاء العام", "general exemption"};
inline constexpr Text kProfitLine{"حصص العاملين فى الارباح", "profit quota"};
inline constexpr Text kCarriedLine{"الاعفاء المرحل", ""};

// The detail report's field checks, in Arabic in both windows.
inline constexpr Text kEnterMonthAr{"من فضلك يجب  ادخال تاريخ الشهر", "من فضلك يجب  ادخال تاريخ الشهر"};
inline constexpr Text kMonthWrongAr{"تاريخ الشهر غير صحيح", "تاريخ الشهر غير صحيح"};
inline constexpr Text kEnterYearAr{"من فضلك يجب ادخال تاريخ السنة", "من فضلك يجب ادخال تاريخ السنة"};
inline constexpr Text kEnterNumberAr{"من فضلك يجب ادخال رقم الموظف", "من فضلك يجب ادخال رقم الموظف"};

// The slips of the month: the detail page of every employee with a monthly
// record of the month and year entered, in one PDF file.
inline constexpr Text kSaveSlips{"حفظ ايصالات الشهر كملف PDF", "Save the month's slips as PDF"};
inline constexpr Text kNoSlips{"لا يوجد موظف له سجل شهرى فى هذا الشهر: لم يتم حفظ اى ملف",
                               "No employee has a monthly record of this month: no file was saved"};

// ------------------------------------------------------------ both reports

// The employee number: a caption of the detail report, a column of the totals
// CSV.
inline constexpr Text kEmpNum{"رقم الموظف", "Employee number"};
inline constexpr Text kSavePdf{"حفظ كملف PDF", "Save as PDF"};
inline constexpr Text kSaveCsv{"حفظ كملف CSV", "Save as CSV"};
// Every page of the totals report as one print job, without a question.
inline constexpr Text kPrintAll{"طباعة كل الصفحات", "Printout of all pages"};
// The line after the last of the totals report.
inline constexpr Text kGrandTotal{"الإجمالى", "Grand total"};
// The first page's warning, %1 the months named.
inline constexpr Text kStaleWarning{
    "تنبيه: الضريبة المحفوظة غير محدثة فى %1 (تغيرت البيانات بعد آخر حساب للضريبة أو لم تحسب): احسب الضريبة أولا",
    "Warning: the stored tax is stale in %1 (changed since the last tax run, or never computed): calculate the tax first"};
inline constexpr Text kListSeparator{"، ", ", "};
inline constexpr Text kPdfFilter{"ملفات PDF (*.pdf)", "PDF files (*.pdf)"};
inline constexpr Text kCsvFilter{"ملفات CSV (*.csv)", "CSV files (*.csv)"};
inline constexpr Text kSaved{"تم حفظ التقرير فى الملف ", "The report was saved in the file "};
// A save that failed: this, the file, and on a line of its own the
// system's reason.
inline constexpr Text kNotSaved{"تعذر حفظ التقرير فى الملف ", "The report could not be saved in the file "};
// The progress of a save, and its button that stops it.
inline constexpr Text kSaving{"جارى حفظ التقرير ...", "Saving the report ..."};
inline constexpr Text kStopSaving{"إلغاء", "Cancel"};
inline constexpr Text kNoPrinter{"لا توجد طابعة: تم حفظ الصفحات المطبوعة فى الملف ",
                                 "No printer was found: the printed pages were saved in the file "};
// Without a printer, the PDF file or its folder could not be written: the
// text, the file or folder, and on a line of its own the system's reason.
inline constexpr Text kNoPrinterNotSaved{"لا توجد طابعة، وتعذر حفظ الصفحات المطبوعة فى الملف ",
                                         "No printer was found, and the printed pages could not be saved in the file "};
inline constexpr Text kNoPrinterNoFolder{"لا توجد طابعة، وتعذر انشاء المجلد الذى تحفظ فيه الصفحات المطبوعة ",
                                         "No printer was found, and the folder for the printed pages could not be made "};

// Without a printer: the title of the dialogue that asks where the printed
// pages are saved as a PDF file.
inline constexpr Text kSavePrinted{"لا توجد طابعة: حفظ الصفحات المطبوعة كملف PDF",
                                   "No printer was found: save the printed pages as PDF"};

} // namespace i18n::report
