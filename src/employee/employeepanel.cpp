#include "employee/employeepanel.h"

#include "ui/fields.h"

#include <QComboBox>

namespace employee {

EmployeePanel::EmployeePanel(i18n::Lang lang, QWidget *parent) : ui::Panel(QStringLiteral("pic_emp_data"), parent), m_lang(lang) {}
void EmployeePanel::registerFields(ui::FieldRules &) {}
QList<QWidget *> EmployeePanel::fieldOrder() const { return {}; }
QList<QWidget *> EmployeePanel::trailingFields() const { return {}; }
void EmployeePanel::init_grid(int) {}
void EmployeePanel::clear_grid(int) {}
void EmployeePanel::clear_emp_panel() {}
void EmployeePanel::fill_type_lists() {}
void EmployeePanel::windowActivated() {}
QComboBox *EmployeePanel::monthList() const { return nullptr; }

} // namespace employee
