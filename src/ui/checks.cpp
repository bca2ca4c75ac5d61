#include "ui/checks.h"

#include "ui/messagebox.h"

#include <QLineEdit>

namespace ui {

bool passChecks(QWidget *parent, i18n::Lang lang, std::initializer_list<Check> checks)
{
    for (const Check &check : checks) {
        if (check.failed) {
            MessageBox::information(parent, check.message.in(lang));
            if (check.focus) {
                check.focus->setFocus(Qt::OtherFocusReason);
                if (auto *box = qobject_cast<QLineEdit *>(check.focus); box && check.select)
                    box->selectAll();
            }
            return false;
        }
    }
    return true;
}

} // namespace ui
