#pragma once

#include <QWidget>

// The round mark above a status message: a tick for a submitted application,
// a clock while it is reviewed, a cross when it was not approved.
class VIPStatusBadge : public QWidget
{
public:
    static constexpr int kSide = 64;
    enum class Kind {
        Submitted,
        UnderReview,
        Rejected
    };

    explicit VIPStatusBadge(Kind kind, QWidget *parent = nullptr);
    Kind kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};
