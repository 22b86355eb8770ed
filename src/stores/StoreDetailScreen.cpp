/*
 * Shared base of the store detail screens. viewDidLoad builds the name label and a scroll area
 * holding table A and table B, lets the subclass append tables through addTables, lays them out
 * and requests the detail. When the answer arrives, showDetail fills the five rows, which take
 * heights that follow their values, and lays out again. An unusable answer hides the tables and
 * shows a notice instead. Rows live in one flat list in the order they were added, which row()
 * relies on. The telephone row opens an action sheet with one button per number.
 */
#include "stores/StoreDetailScreen.h"

#include "app/KVConfig.h"
#include "platform/ActionSheet.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "stores/StoreDetailRow.h"
#include "service/CommUtils.h"
#include "util/PhoneCall.h"
#include "util/RequestFailure.h"
#include "widgets/FlickScroll.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// "%@" of a text that may be absent.
QString objectText(const QString &text)
{
    // A null text shows as "(null)", while an empty but non-null text stays empty.
    return text.isNull() ? QStringLiteral("(null)") : text;
}

} // namespace

StoreDetailScreen::StoreDetailScreen(QWidget *parent)
    : BaseViewController(parent)
{
    setTitleText(QString::fromUtf8(kTitle));
    setBackButtonVisible(true);
}

StoreDetailScreen::~StoreDetailScreen()
{
    // Cancels any detail request still pending when the screen is destroyed.
    m_storeInfoRequest.cancel();
}

QString StoreDetailScreen::telephoneText(const QList<Base_0ne_Model> &numbers)
{
    // With no numbers, the row shows the fixed notice instead of staying empty.
    if (numbers.isEmpty())
        return QString::fromUtf8(kNoTelephone);
    QString text;
    // Every number ends with a newline, the last one too: two numbers give "a（x）\nb（y）\n", and the
    // row draws these as line breaks.
    for (const Base_0ne_Model &number : numbers)
        text += telephoneButton(number) + QLatin1Char('\n');
    return text;
}

QString StoreDetailScreen::telephoneButton(const Base_0ne_Model &number)
{
    return QStringLiteral("%1（%2）").arg(objectText(number.rate()), objectText(number.type()));
}

StoreDetailRow *StoreDetailScreen::row(int table, int index) const
{
    // These are the offsets of each table's first row in m_rows: A holds 0–1, B holds 2–4, and a
    // third table starts at 5. For example, row(1, 2) reads m_rows[4]. QList::value returns null
    // past the end, such as for table 2 when no table was added.
    static constexpr int kFirstRow[] = {0, 2, 5};
    if (table < 0 || table > 2)
        return nullptr;
    return m_rows.value(kFirstRow[table] + index);
}

void StoreDetailScreen::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    contentView()->setStyleSheet(QStringLiteral("#ContentView { background: #F0F1F3; }"));
    // The name comes from storeName(), so the subclass's store must be set before viewDidLoad
    // runs.
    m_nameLabel = new QLabel(CommUtils::strEmptyReturn(QVariant(storeName())), contentView());
    m_nameLabel->setObjectName(QStringLiteral("StoreNameLabel"));
    QFont nameFont = CommUtils::systemFont(17);
    nameFont.setBold(true);
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setStyleSheet(QStringLiteral("color: #222222; background: transparent;"));
    m_nameLabel->show();

    m_scroll = new QScrollArea(contentView());
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, #StoreDetailTables { background: #F0F1F3; }"));
    m_tablesHolder = new QWidget;
    m_tablesHolder->setObjectName(QStringLiteral("StoreDetailTables"));
    m_scroll->setWidget(m_tablesHolder);
    // The holder is not resized by the area; layoutTables gives it the summed table heights, and
    // that height is what scrolls.
    m_scroll->setWidgetResizable(false);
    FlickScroll::enable(m_scroll);
    m_scroll->show();

    auto *address = new StoreDetailRow(QStringLiteral("地址:"));
    // Only an address that leads to a map gets the mark. The click is connected either way and
    // goes to the subclass's addressPressed.
    address->setDisclosure(addressLeadsToMap());
    connect(address, &StoreDetailRow::clicked, this, [this] { addressPressed(); });
    auto *telephone = new StoreDetailRow(QStringLiteral("电话:"));
    telephone->setDisclosure(true);
    connect(telephone, &StoreDetailRow::clicked, this, &StoreDetailScreen::callPressed);
    // A and B must be added in this order, before addTables, for the offsets in row() to hold.
    addTable({address, telephone});
    addTable({new StoreDetailRow(QStringLiteral("营业时间:")), new StoreDetailRow(QStringLiteral("公交信息:")),
              new StoreDetailRow(QStringLiteral("商户特色:"))});
    addTables();
    layoutTables();
    // The request goes out after the first layout, so the empty rows show while it loads.
    sendStoreInfoRequest();
}

QWidget *StoreDetailScreen::addTable(const QList<StoreDetailRow *> &rows)
{
    auto *table = new QWidget(m_tablesHolder);
    table->setObjectName(QStringLiteral("StoreDetailTable"));
    table->setAttribute(Qt::WA_StyledBackground);
    table->setStyleSheet(QStringLiteral("#StoreDetailTable { background: #FFFFFF; border: 1px solid #E2E4E8;"
                                        " border-radius: 8px; }"));
    auto *column = new QVBoxLayout(table);
    column->setContentsMargins(1, 4, 1, 4);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *line = new QFrame(table);
            line->setObjectName(QStringLiteral("Hairline"));
            column->addWidget(line);
        }
        rows.at(i)->setParent(table);
        column->addWidget(rows.at(i));
        m_rows.append(rows.at(i));
    }
    m_tables.append(table);
    table->show();
    return table;
}

void StoreDetailScreen::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutTables();
}

void StoreDetailScreen::layoutTables()
{
    // Until viewDidLoad creates the scroll area, resize events do nothing here.
    if (!m_scroll)
        return;
    const int w = contentView()->width();
    m_nameLabel->setGeometry(kMargin + 4, 4, w - 2 * kMargin - 8, kNameHeight);
    // Eliding from storeName() rather than from the label's text lets a wider screen show more of
    // the name again.
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(CommUtils::strEmptyReturn(QVariant(storeName())),
                                                               Qt::ElideRight, m_nameLabel->width()));
    m_scroll->setGeometry(0, kNameHeight + 4, w, contentView()->height() - kNameHeight - 4);
    int y = 0;
    // Tables are stacked from y 0 with kTableGap after each one. Heights 110 and 190 give a holder
    // height of 110 + 12 + 190 + 12 = 324.
    for (QWidget *table : std::as_const(m_tables)) {
        table->adjustSize();
        // A table's height comes from its layout's size hint, so it follows rows whose fixed
        // height setValue changed.
        table->setGeometry(kMargin, y, w - 2 * kMargin, table->sizeHint().height());
        y += table->height() + kTableGap;
    }
    m_tablesHolder->resize(w, y);
}

void StoreDetailScreen::sendStoreInfoRequest()
{
    m_storeInfoRequest.issue(this, NetURL::VantaGetShopDetailVantaId(KVConfig::vantaIdText(), storeId()),
                             &StoreDetailScreen::storeInfoRequestDiFinish, &StoreDetailScreen::storeInfoRequestDidFail);
}

void StoreDetailScreen::storeInfoRequestDiFinish(HttpRequest *request)
{
    const QJsonValue value = ResponseEnvelope(ResponseEnvelope::parse(*request)).value();
    // When CommUtils::hasEntries rejects the value, or parsing yields null, no detail is kept and
    // the empty notice is shown.
    std::unique_ptr<ShopDetailModel> detail =
        CommUtils::hasEntries(value) ? ShopDetailModel::initWithDictionary(value) : nullptr;
    if (!detail) {
        // Tables are hidden, not removed, and any earlier detail stays in m_shopDetail.
        for (QWidget *table : std::as_const(m_tables))
            table->hide();
        CommUtils::showMessageWithStr(QString::fromUtf8(kEmptyDetail));
        return;
    }
    m_shopDetail = std::move(detail);
    showDetail();
}

void StoreDetailScreen::storeInfoRequestDidFail(HttpRequest *)
{
    // A failed request only reports; the rows keep whatever they showed.
    RequestFailure::report(RequestFailure::Notice::WhenOffline);
}

void StoreDetailScreen::showDetail()
{
    const ShopDetailModel &d = *m_shopDetail;
    const auto text = [](const QString &s) { return CommUtils::strEmptyReturn(QVariant(s)); };
    row(0, 0)->setValue(text(d.shopAddress()));
    // The telephone row builds its own text from the list rather than going through
    // strEmptyReturn.
    row(0, 1)->setValue(telephoneText(d.shopTelephone()));
    row(1, 0)->setValue(text(d.shopOpeninghours()));
    row(1, 1)->setValue(text(d.shopTransit()));
    row(1, 2)->setValue(text(d.shopCharacteristic()));
    // The tables are shown again, since an earlier empty answer may have hidden them.
    for (QWidget *table : std::as_const(m_tables))
        table->show();
    layoutTables();
}

void StoreDetailScreen::callPressed()
{
    // Without calling support, a press does nothing, not even the notice.
    if (!PhoneCall::canCall())
        return;
    // Before the detail arrives there are no numbers, so a press shows the no-contact notice.
    const QList<Base_0ne_Model> numbers = m_shopDetail ? m_shopDetail->shopTelephone() : QList<Base_0ne_Model>();
    if (numbers.isEmpty()) {
        CommUtils::showMessageWithStr(QString::fromUtf8(kNoContact));
        return;
    }
    QStringList buttons;
    for (const Base_0ne_Model &number : numbers)
        buttons << telephoneButton(number);
    buttons << QStringLiteral("取消");
    auto *sheet = new ActionSheet(storeName(), buttons, int(numbers.size()));
    // The lambda captures its own copy of the list. Any index outside 0 to size − 1 dials nothing;
    // rate() holds the number to dial.
    sheet->setCallback([numbers](ActionSheet *, int index) {
        if (index >= 0 && index < numbers.size())
            PhoneCall::dial(numbers.at(index).rate());
    });
    sheet->show();
}
