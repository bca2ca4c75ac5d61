#pragma once
// The employer-level panel: the employees of one employer for a month
// (data-entry view) and the month's batch tax run (tax-calculation view).

#include "i18n/texts.h"
#include "ui/form.h"

#include <QList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FieldRules;
class Grid;
class LabelButton;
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
    void build();
    QFrame *buildEmployeeBand();
    QFrame *buildItemsBand();
    QFrame *buildMonthBand();
    QFrame *buildCommandBand();
    QFrame *buildTaxFrame();
    ui::Grid *grid(int kind) const;
    QLabel *caption(QWidget *parent, const char *name, const i18n::Text &text);

    i18n::Lang m_lang;

    // Heading.
    QLabel *m_heading = nullptr;
    QLabel *m_date = nullptr;
    QComboBox *m_month = nullptr;
    QComboBox *m_year = nullptr;

    // Employee band.
    QLineEdit *m_empNum = nullptr;
    QLineEdit *m_empName = nullptr;
    QComboBox *m_sector = nullptr;
    QComboBox *m_jobType = nullptr;
    QComboBox *m_basicInsurance = nullptr;
    QComboBox *m_varInsurance = nullptr;
    QLineEdit *m_basicSal = nullptr;
    QLineEdit *m_monthExempt = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_update = nullptr;

    // Items band.
    QComboBox *m_irad = nullptr;
    QLineEdit *m_iradAmt = nullptr;
    QPushButton *m_addIrad = nullptr;
    QPushButton *m_deleteIrad = nullptr;
    ui::Grid *m_iradGrid = nullptr;
    QLineEdit *m_totalIrad = nullptr;
    QComboBox *m_exemption = nullptr;
    QLineEdit *m_exemptionAmt = nullptr;
    QPushButton *m_addExemption = nullptr;
    QPushButton *m_deleteExemption = nullptr;
    ui::Grid *m_exemptionGrid = nullptr;
    QLineEdit *m_totalExemption = nullptr;

    // Month band and command row.
    QLineEdit *m_actualPaid = nullptr;
    QLineEdit *m_profitShare = nullptr;
    QComboBox *m_currency = nullptr;
    ui::LabelButton *m_saveDist = nullptr;
    ui::LabelButton *m_updateDist = nullptr;
    ui::LabelButton *m_deleteDist = nullptr;
    ui::LabelButton *m_newDist = nullptr;

    // Tax-calculation view.
    QFrame *m_taxFrame = nullptr;
    QPushButton *m_calculateTax = nullptr;
    QPushButton *m_print = nullptr;

    // What the tax-calculation view hides: the data-entry controls, their
    // captions and their frames.
    QList<QWidget *> m_dataEntry;
};

} // namespace employer
