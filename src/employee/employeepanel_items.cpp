// Revenue and deduction items on the employee-level panel.

#include "employee/employeepanel.h"

namespace employee {

bool EmployeePanel::Add_Erad_Rec() { return false; }
bool EmployeePanel::Add_Esteqtaa_Rec() { return false; }
bool EmployeePanel::Delete_Erad() { return true; }
bool EmployeePanel::Delete_Esteqtaa() { return true; }
void EmployeePanel::addRevenueClicked() {}
void EmployeePanel::addDeductionClicked() {}
void EmployeePanel::deleteRevenueClicked() {}
void EmployeePanel::deleteDeductionClicked() {}

} // namespace employee
