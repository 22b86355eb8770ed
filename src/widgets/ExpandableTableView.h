#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>

class QVariantAnimation;

// A list of sections whose rows can fold away. A section that can open shows
// its row 0 as a heading with a spinning marker (">" closed, "v" open);
// tapping the heading opens or closes the section, tapping any other row (or
// the only row of a section that cannot open) selects it. One row at a time
// is highlighted. The list scrolls with the client's kinetic scroller
// (FlickScroll): the wheel, drags and flicks on the rows.
class ExpandableTableView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kDefaultRowHeight = 45;
    static constexpr int kMarkerSpinMs = 200;

    // What the list shows and whom it tells. numberOfSections, rowsInSection
    // and cellText are needed; the rest is optional.
    struct DataSource
    {
        std::function<int()> numberOfSections;
        // All rows of the section when open, heading included.
        std::function<int(int section)> rowsInSection;
        std::function<bool(int section)> canOpen;
        std::function<QString(int section, int row)> cellText;
        // A widget of one's own for a row (the list takes it over); return
        // null to fall back to the text.
        std::function<QWidget *(int section, int row)> cellFactory;
        std::function<int(int section, int row)> rowHeight;
        std::function<void(int section, int row)> didSelect;
    };

    explicit ExpandableTableView(QWidget *parent = nullptr);
    ~ExpandableTableView() override;

    void setDataSource(DataSource dataSource);
    // Reads the data source again. Open sections stay open and the highlight
    // stays where it was, as far as they still exist.
    void reloadData();

    // Shown above the first section; the list takes it over.
    void setHeaderView(QWidget *header);
    QWidget *headerView() const { return m_header; }

    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    // Opening a section closes the one open before.
    void setSingleOpenSection(bool single) { m_singleOpen = single; }

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRowsInSection(int section) const;
    bool canOpenSection(int section) const;
    bool isSectionOpen(int section) const;
    void openSection(int section, bool animated);
    void closeSection(int section, bool animated);
    void toggleSection(int section, bool animated);
    // The marker's turn in degrees: 0 closed, 90 open.
    qreal markerAngle(int section) const;
    bool isAnimating() const;

    // Highlights one row (no callback); row -1 clears.
    void selectRow(int section, int row);
    void clearSelection();
    int selectedSection() const { return m_selSection; }
    int selectedRow() const { return m_selRow; }

    // The row's widget, or null for a row that does not exist.
    QWidget *rowWidget(int section, int row) const;
    // Whether the row is shown (its section open, or it needs no opening).
    bool isRowVisible(int section, int row) const;
    QString rowText(int section, int row) const;
    void scrollToRow(int section, int row);

    // What a tap on the row does: toggle for a heading, else select and report.
    void tapRow(int section, int row);

Q_SIGNALS:
    void didSelectRow(int section, int row);
    void sectionToggled(int section, bool open);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Section
    {
        bool openable = false;
        bool open = false;
        qreal progress = 1; // how much of the rows below the heading shows
        QWidget *body = nullptr;
        int rowCount = 0;
        // The rows made so far: a closed section's rows below its heading
        // are made when it first opens or one of them is asked for.
        QList<QWidget *> rows;
        QPointer<QVariantAnimation> animation;
    };

    bool hasRow(int section, int row) const;
    // Makes the section's remaining rows.
    void makeRows(int section) const;
    void makeRow(int section, int row) const;

    void setSectionOpen(int section, bool open, bool animated);
    void applyProgress(int section, qreal progress);
    void relayout();
    void updateRowStates();
    int rowHeightFor(int section, int row) const;

    DataSource m_source;
    QWidget *m_content = nullptr;
    QPointer<QWidget> m_header;
    QList<Section> m_sections;
    int m_rowHeight = kDefaultRowHeight;
    bool m_singleOpen = false;
    int m_selSection = -1;
    int m_selRow = -1;
};
