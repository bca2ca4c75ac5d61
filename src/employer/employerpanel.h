#pragma once
// The employer-level panel: the employees of one employer for a month
// (data-entry view) and the month's batch tax run (tax-calculation view).

#include "i18n/texts.h"
#include "ui/form.h"

#include <QList>

class QComboBox;

namespace ui {
class FieldRules;
class Grid;
} // namespace ui

namespace employer {

class EmployerPanel : public ui::Panel {
    Q_OBJECT
public:
    EmployerPanel(i18n::Lang lang, QWidget *parent = nullptr);

    void registerFields(ui::FieldRules &rules);
    QList<QWidget *> fieldOrder() const;

    // Lays out the revenue (1) or deduction (2) grid; other kinds do nothing.
    void init_dist_grid(int kind);
    void clear_dist_grid(int kind);
    // Returns the panel's employee fields to their empty state.
    void clear_dist_panel();
    void fill_type_lists();

    // Every control but the calculate and print commands and their frame.
    void showDataEntryView();
    // Only the heading, month and year (and the Arabic date caption) with
    // the calculate and print commands in their frame.
    void showTaxView();

    QComboBox *monthList() const;

private:
    i18n::Lang m_lang;
};

} // namespace employer
