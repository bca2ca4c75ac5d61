#include "i18n/texts.h"

namespace i18n {

QString Text::in(Lang lang) const
{
    return QString::fromUtf8(lang == Lang::Arabic ? ar : en);
}

} // namespace i18n
