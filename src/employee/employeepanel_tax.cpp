// The tax command of the employee-level panel.

#include "employee/employeepanel.h"

namespace employee {

void EmployeePanel::Command1_Click() {}
void EmployeePanel::Tax_Clac() {}
void EmployeePanel::resignationRefund() {}

} // namespace employee
