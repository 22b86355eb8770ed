/*
 * Measures the text in the notice font and centres a padded, fixed-height box on the screen width.
 */
#include "util/NoticeFrame.h"

#include "platform/AppFont.h"
#include "platform/PhoneScreen.h"

#include <cmath>

QRect NoticeFrame::forText(const QString &text)
{
    const int w = int(std::ceil(AppFont::autoSizeString(text, AppFont::systemFont(kFontPx))));
    return QRect((PhoneScreen::kWidth - w - kPadding) / 2, kY, w + kPadding, kHeight);
}
