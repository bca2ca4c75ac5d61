#pragma once
// The main window of the run, in the language chosen on the splash.

#include <QWidget>

#include "i18n/texts.h"

namespace app {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(i18n::Lang lang, QWidget *parent = nullptr);
    i18n::Lang lang() const { return m_lang; }

private:
    i18n::Lang m_lang;
};

} // namespace app
