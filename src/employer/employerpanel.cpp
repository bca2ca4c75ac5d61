#include "employer/employerpanel.h"

#include "ui/fields.h"

#include <QComboBox>

namespace employer {

EmployerPanel::EmployerPanel(i18n::Lang lang, QWidget *parent) : ui::Panel(QStringLiteral("pic_dist_data"), parent), m_lang(lang) {}
void EmployerPanel::registerFields(ui::FieldRules &) {}
QList<QWidget *> EmployerPanel::fieldOrder() const { return {}; }
void EmployerPanel::init_dist_grid(int) {}
void EmployerPanel::clear_dist_grid(int) {}
void EmployerPanel::clear_dist_panel() {}
void EmployerPanel::fill_type_lists() {}
void EmployerPanel::showDataEntryView() {}
void EmployerPanel::showTaxView() {}
QComboBox *EmployerPanel::monthList() const { return nullptr; }

} // namespace employer
