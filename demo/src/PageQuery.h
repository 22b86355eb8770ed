#pragma once

#include <QString>
#include <QtGlobal>

class DemoRequest;

// The slice of a list a request asks for, read the same way by every paged route:
// "page" counted from 1 with "count" rows a page, or "start" (rows skipped, from 0)
// with "limit" rows. An absent key takes its default. A value that is no whole
// number in range (text, "1.5", zero or negative pages, a size above the route's
// largest) is bad input and leaves problem() set; a page or start past the last row
// is simply an empty slice, however large the number.
class PageQuery
{
public:
    // "page" from 1 and "count".
    static PageQuery byPage(const DemoRequest &request, int defaultCount, int maxCount);
    // "start" from 0 and "limit".
    static PageQuery byStart(const DemoRequest &request, int defaultLimit, int maxLimit);

    // The message for the client when the slice is bad input; null otherwise.
    const QString &problem() const { return m_problem; }
    bool isValid() const { return m_problem.isNull(); }

    // Page number from 1 (byPage) and rows a page.
    qint64 page() const { return m_page; }
    int count() const { return m_count; }
    // Rows before the slice; past every list for a number too large to hold.
    qint64 offset() const { return m_offset; }

private:
    static PageQuery read(const DemoRequest &request, const char *positionKey, qint64 firstPosition,
                          const char *sizeKey, int defaultSize, int maxSize);

    QString m_problem;
    qint64 m_page = 1;
    int m_count = 0;
    qint64 m_offset = 0;
};
