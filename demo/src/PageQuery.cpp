#include "PageQuery.h"

#include "DemoRequest.h"

#include <optional>

namespace {

// Any position from here on lies past every list; larger numbers (even ones too
// long for 64 bits) are read as this one, so that the offset cannot overflow.
constexpr qint64 kFarPosition = 1000000000000000; // 10^15

// The value of a whole-number parameter: digits only, nothing else (no sign, no
// point, no blank). Nothing for any other text.
std::optional<qint64> wholeNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? qMin(value, kFarPosition) : kFarPosition;
}

} // namespace

PageQuery PageQuery::byPage(const DemoRequest &request, int defaultCount, int maxCount)
{
    return read(request, "page", 1, "count", defaultCount, maxCount);
}

PageQuery PageQuery::byStart(const DemoRequest &request, int defaultLimit, int maxLimit)
{
    return read(request, "start", 0, "limit", defaultLimit, maxLimit);
}

PageQuery PageQuery::read(const DemoRequest &request, const char *positionKey, qint64 firstPosition,
                          const char *sizeKey, int defaultSize, int maxSize)
{
    PageQuery query;
    const bool byPage = firstPosition == 1;
    qint64 position = firstPosition;
    if (const QString key = QLatin1String(positionKey); request.has(key)) {
        const std::optional<qint64> value = wholeNumber(request.trimmed(key));
        if (!value || *value < firstPosition) {
            query.m_problem = byPage ? QStringLiteral("页码无效") : QStringLiteral("起始位置无效");
            return query;
        }
        position = *value;
    }
    qint64 size = defaultSize;
    if (const QString key = QLatin1String(sizeKey); request.has(key)) {
        const std::optional<qint64> value = wholeNumber(request.trimmed(key));
        if (!value || *value < 1 || *value > maxSize) {
            query.m_problem = QStringLiteral("每页条数无效");
            return query;
        }
        size = *value;
    }
    query.m_count = int(size);
    query.m_page = byPage ? position : position / size + 1;
    query.m_offset = byPage ? (position - 1) * size : position;
    return query;
}
