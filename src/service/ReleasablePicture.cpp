/*
 * Tracks whether a list row holds its decoded picture. keep() records the wanted state and tells
 * the row whether to fetch or cancel, and arrived() drops a picture that comes in while the row is
 * not kept.
 */
#include "service/ReleasablePicture.h"

ReleasablePicture::Then ReleasablePicture::keep(bool kept, bool hasAddress, bool fetching)
{
    if (kept == m_kept || !hasAddress)
        return Then::Nothing;
    m_kept = kept;
    if (!kept) {
        // Still released at this point means a refetch asked for by an earlier keep(true) may be
        // running, so it is cancelled.
        const Then then = m_released ? Then::CancelFetch : Then::Nothing;
        if (!m_released && !m_image.isNull())
            m_released = true;
        m_image = QImage();
        return then;
    }
    return m_released && !fetching ? Then::Fetch : Then::Nothing;
}

void ReleasablePicture::arrived(const QImage &picture)
{
    m_released = !m_kept && !picture.isNull();
    m_image = m_kept ? picture : QImage();
}
