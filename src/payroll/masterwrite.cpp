#include "payroll/masterwrite.h"

#include "data/records.h"
#include "i18n/level_texts.h"
#include "ui/messagebox.h"

namespace payroll {

namespace tx = i18n::levels;

bool writeMaster(QWidget *panel, i18n::Lang lang, Write mode, const QString &number,
                 const std::function<void(db::Connection &)> &write, const MasterTexts &texts)
{
    db::Connection &c = db::Connection::app();
    try {
        const bool onFile = !db::findEmployee(c, number).atEnd();
        if (mode == Write::Save && onFile) {
            ui::MessageBox::information(panel, tx::kAlreadySaved.in(lang));
            return false;
        }
        // An update of a number not on file would change nothing and yet
        // report success.
        if (mode == Write::Update && !onFile) {
            ui::MessageBox::information(panel, tx::kNotSavedBefore.in(lang));
            return false;
        }
        write(c);
    } catch (const db::Error &e) {
        // A record changed by another clerk is the caller's to show again.
        if (e.changed != db::Error::Changed::No)
            throw;
        ui::MessageBox::information(panel, texts.failedHead.in(lang) + QString::fromLatin1(tx::kFailureSource)
                                               + e.source + QString::fromLatin1(tx::kFailureDescription)
                                               + e.description + texts.failedTail.in(lang));
        return false;
    }
    c.close();
    ui::MessageBox::information(panel, texts.done.in(lang));
    return true;
}

} // namespace payroll
