#include "catalogue/typespanel.h"

#include "ui/fields.h"

namespace catalogue {

TypesPanel::TypesPanel(i18n::Lang lang, QWidget *parent) : ui::Panel(QStringLiteral("pic_other"), parent), m_lang(lang) {}
void TypesPanel::registerFields(ui::FieldRules &) {}
QList<QWidget *> TypesPanel::fieldOrder() const { return {}; }
void TypesPanel::init_grid() {}
void TypesPanel::clear_grid() {}
void TypesPanel::fill_grid() {}

} // namespace catalogue
