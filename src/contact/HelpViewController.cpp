/*
 * Shows tips in an ExpandableTableView, one section per tip. Row 0 of a section is the heading
 * (category) and row 1 is the body (desc), painted by TipBody. The table pulls everything through
 * the data-source lambdas, which read m_modelArray. Section toggles write each tip's open flag
 * back into the model, so reloadList can reapply the flags after new data arrives. The request is
 * issued in the constructor and cancelled in the destructor.
 */
#include "contact/HelpViewController.h"

#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "util/RequestFailure.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/WrappedText.h"

#include <QPainter>

namespace {

constexpr int kBodyLeft = 10;

QFont bodyFont()
{
    return CommUtils::systemFont(HelpViewController::kBodyFontPx);
}

// A tip's body, laid out exactly as it was measured.
class TipBody : public QWidget
{
public:
    TipBody(const QString &text, QWidget *parent = nullptr)
        : QWidget(parent),
          m_text(text)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The box starts half the padding down and is kBodyTextWidth wide, the same width
        // bodyHeight measures with, so the wrapped text fits the row height it was given.
        const QRectF box(kBodyLeft, HelpViewController::kBodyPadding / 2.0, HelpViewController::kBodyTextWidth,
                         height() - HelpViewController::kBodyPadding / 2.0);
        WrappedText::draw(&p, box, m_text, bodyFont(), palette().color(QPalette::WindowText));
    }

private:
    QString m_text;
};

} // namespace

HelpViewController::HelpViewController(const QString &type, QWidget *parent)
    : BaseViewController(parent),
      m_type(type)
{
    setObjectName(QStringLiteral("HelpViewController"));
    setTitleText(QString::fromUtf8(kTitle));
    setBackButtonVisible(true);

    m_tableView = new ExpandableTableView(contentView());
    m_tableView->setObjectName(QStringLiteral("HelpTable"));
    m_tableView->setRowHeight(kHeadingHeight);
    m_tableView->setDataSource({
        [this] { return int(m_modelArray.size()); },
        [](int) { return 2; },
        [](int) { return true; },
        [this](int section, int row) {
            const helpModel &tip = m_modelArray.at(section);
            return row == 0 ? tip.category() : tip.desc();
        },
        [this](int section, int row) -> QWidget * {
            // Only the body row gets a widget; the heading row returns nullptr and shows the text
            // from the callback above.
            return row == 1 ? new TipBody(m_modelArray.at(section).desc()) : nullptr;
        },
        [this](int section, int row) {
            if (row == 0)
                return int(kHeadingHeight);
            // The height is measured on a copy forced open, so the body row always reports its
            // full height whatever the stored flag says. An empty desc still gives 0.
            helpModel tip = m_modelArray.at(section);
            tip.setOpen(true);
            return bodyHeight(tip);
        },
        {},
    });
    connect(m_tableView, &ExpandableTableView::sectionToggled, this, [this](int section, bool open) {
        // Section indices outside the current list are ignored.
        if (section >= 0 && section < m_modelArray.size())
            m_modelArray[section].setOpen(open);
    });
    sendRequest();
}

HelpViewController::~HelpViewController()
{
    m_selfRequest.cancel();
}

int HelpViewController::bodyHeight(const helpModel &tip)
{
    if (!tip.open() || CommUtils::isEmpty(tip.desc()))
        return 0;
    // Example: if WrappedText::height returns 57.6, qCeil makes it 58 and the row is 78 high.
    return qCeil(WrappedText::height(tip.desc(), bodyFont(), kBodyTextWidth)) + kBodyPadding;
}

void HelpViewController::sendRequest()
{
    m_selfRequest.issue(this, NetURL::reserveTipsURL(), &HelpViewController::selfRequestDiFinish,
                        &HelpViewController::selfRequestDidFail);
}

void HelpViewController::selfRequestDiFinish(HttpRequest *request)
{
    // The whole list is replaced, and m_type goes to listFromResponse with the parsed body.
    // reloadList then applies each tip's open flag to the table.
    m_modelArray = helpModel::listFromResponse(ResponseEnvelope::parse(*request), m_type);
    reloadList();
}

// On failure the tips already shown stay unchanged.
void HelpViewController::selfRequestDidFail(HttpRequest *)
{
    // Only a missing network is worth telling here.
    RequestFailure::report(RequestFailure::Notice::WhenOffline);
}

void HelpViewController::reloadList()
{
    // The reload runs first so the sections exist; then every section is set open or closed to
    // match its tip.
    m_tableView->reloadData();
    for (int section = 0; section < m_modelArray.size(); ++section) {
        if (m_modelArray.at(section).open())
            m_tableView->openSection(section, false);
        else
            m_tableView->closeSection(section, false);
    }
}

void HelpViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    m_tableView->setGeometry(contentView()->rect());
}
