// The monthly salary record on the employee-level panel: Save, Update,
// Delete, New and the amount fields.

#include "employee/employeepanel.h"

#include "ui/fields.h"

namespace employee {

void EmployeePanel::connectMonthCommands() {}
void EmployeePanel::registerMonthCommands(ui::FieldRules &) {}
void EmployeePanel::save_totals() {}
void EmployeePanel::updateClicked() {}
bool EmployeePanel::Update_Totals() { return true; }
void EmployeePanel::deleteClicked() {}
bool EmployeePanel::Delete_Totals() { return true; }
void EmployeePanel::newClicked() {}
void EmployeePanel::amountFieldLeft(QLineEdit *) {}

} // namespace employee
