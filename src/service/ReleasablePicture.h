#pragma once

#include <QImage>

// The decoded picture of a list row, which the row lets go of while it is
// far off screen and takes back (fetched again) when it returns. A picture
// with no address to fetch it from again stays.
class ReleasablePicture
{
public:
    const QImage &image() const { return m_image; }
    // Let go of while far off, not yet taken back.
    bool isReleased() const { return m_released; }

    // What the row does after keep(): nothing, stop fetching a released
    // picture that is no longer wanted, or fetch it again.
    enum class Then {
        Nothing,
        CancelFetch,
        Fetch
    };
    Then keep(bool kept, bool hasAddress, bool fetching);
    // A decoded picture arrived: held while the row keeps it; a row already
    // far off lays itself out for it but does not hold it.
    void arrived(const QImage &picture);

private:
    QImage m_image;
    bool m_kept = true;
    bool m_released = false;
};
