#pragma once
// The writes of Save and Update of an employee's master record, the same at
// both levels: Save refuses a number on file, Update a number not on file,
// and a failing statement reaches the clerk as one message joined from the
// level's texts and the engine's words. The levels differ in their checks,
// the columns they write and their texts.

#include "data/connection.h"
#include "i18n/texts.h"

#include <QString>

#include <functional>

class QWidget;

namespace payroll {

// Save or Update of a record.
enum class Write { Save, Update };

// The texts of a level's master-record command: its success message and
// what stands before "Source: " and after the description when a statement
// fails.
struct MasterTexts {
    const i18n::Text &done;
    const i18n::Text &failedHead;
    const i18n::Text &failedTail;
};

// Looks the five-digit number up, then runs `write` on the shared
// connection, shows the outcome over `panel` and closes the connection after
// a success. True when the record was written. A record another clerk
// changed since it was loaded (db::Error::changed) is thrown on.
bool writeMaster(QWidget *panel, i18n::Lang lang, Write mode, const QString &number,
                 const std::function<void(db::Connection &)> &write, const MasterTexts &texts);

} // namespace payroll
