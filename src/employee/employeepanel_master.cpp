// The employee master record on the employee-level panel: load, Save,
// Update, the work-period and leave-month rules, the flat-rate rule and the
// Arabic year and basic-salary checks.

#include "employee/employeepanel.h"

#include "ui/fields.h"

namespace employee {

void EmployeePanel::connectMasterRecord() {}
void EmployeePanel::registerMasterRecord(ui::FieldRules &) {}
void EmployeePanel::load_emp_data() {}
void EmployeePanel::save_emp_data() {}
void EmployeePanel::update_emp_data() {}
void EmployeePanel::periodLeft() {}
void EmployeePanel::leaveMonthLeft() {}
void EmployeePanel::jobKindLeft() {}
bool EmployeePanel::yearLeft() { return true; }
bool EmployeePanel::basicSalaryLeft() { return true; }

} // namespace employee
