#pragma once
// The additional types panel: new revenue and deduction types for the
// catalogues of the window's language, with both catalogues listed.

#include "i18n/texts.h"
#include "ui/form.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FieldRules;
class Grid;
} // namespace ui

namespace catalogue {

class TypesPanel : public ui::Panel {
    Q_OBJECT
public:
    TypesPanel(i18n::Lang lang, QWidget *parent = nullptr);

    void registerFields(ui::FieldRules &rules);
    QList<QWidget *> fieldOrder() const;

    // Lays out both catalogue grids (widths 500, 1900, 3000).
    void init_grid();
    // Empties both (widths 500, 3000, 1900).
    void clear_grid();
    // Fills both from the catalogues and sets the next-free-code boxes (empty
    // once 99 is taken).
    void fill_grid();

    // Command2 / Command4: a new revenue / deduction type in the catalogue of
    // the window's language.
    void addType(bool revenue);

private:
    // One catalogue: its half of the panel.
    struct Half {
        QLineEdit *code = nullptr;
        QLineEdit *name = nullptr;
        QPushButton *add = nullptr;
        ui::Grid *grid = nullptr;
    };
    QWidget *buildHalf(Half &half, bool revenue);
    // A click on a catalogue grid: only the trailing row or an empty grid
    // answers, with the invalid-record message.
    void gridClicked(const ui::Grid *grid, int row);

    i18n::Lang m_lang;
    QLabel *m_title = nullptr;
    Half m_revenue;   // txt_other_erad_code, txt_other_erad, Command2, MSFlexGrid3
    Half m_deduction; // txt_other_esteqtaa_code, txt_other_esteqtaa, Command4, MSFlexGrid4
};

} // namespace catalogue
