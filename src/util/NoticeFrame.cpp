#include "util/NoticeFrame.h"

#include "util/CommUtils.h"

#include <cmath>

QRect NoticeFrame::forText(const QString &text)
{
    const int w = int(std::ceil(CommUtils::autoSizeString(text, CommUtils::systemFont(CommUtils::kNoticeFontPx))));
    return QRect((CommUtils::kScreenWidth - w - CommUtils::kNoticePadding) / 2, CommUtils::kNoticeY,
                 w + CommUtils::kNoticePadding, CommUtils::kNoticeHeight);
}
