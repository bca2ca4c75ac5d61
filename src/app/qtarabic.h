#pragma once
// Qt's own Arabic texts of its standard dialogs and menus (the buttons of the
// message boxes, the file dialog, a line edit's menu) without the '&' that
// marks a keyboard mnemonic: the underline drawn under the letter after it
// splits joined Arabic letters ("ن‌عم", "اح‌فظ").

#include <QTranslator>

namespace app {

class QtArabicTexts : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

} // namespace app
