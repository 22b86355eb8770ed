/*
 * Runs one city's weather screen. The constructor resolves the city code, fills the title, makes
 * the forecast table and fires two requests at once. The forecast reply fills m_weatherArray,
 * which the table's callbacks read row by row. The restriction reply picks either a plain header
 * or a CarLimitView panel, and both header paths also turn the right button into the city's name.
 * layoutContent stacks the optional panel above the table and is rerun after every header change
 * and resize.
 */
#include "weather/WeatherViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/RSwipeViewController.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "weather/CarLimitView.h"
#include "weather/WeatherCell.h"
#include "weather/WeatherCities.h"
#include "widgets/ScrollTableView.h"

#include <QFontMetrics>
#include <QJsonObject>
#include <QPushButton>

namespace {

constexpr int kCityButtonPadding = 16;

} // namespace

WeatherViewController::WeatherViewController(const QString &city, const QString &name, QWidget *parent)
    : BaseViewController(parent),
      m_city(city),
      m_cityCode(WeatherCities::cityCode(city))
{
    setObjectName(QStringLiteral("WeatherViewController"));
    UserModel *user = CommUtils::userModel();
    // The user's weather name wins over the name passed in; with no user, or an empty name, the
    // parameter is used.
    const QString title = user ? user->Weather_Name() : QString();
    setTitleText(!CommUtils::isEmpty(title) ? title : name);
    right_Button()->show();

    m_weatherTableView = new ScrollTableView(contentView());
    m_weatherTableView->setObjectName(QStringLiteral("WeatherTable"));
    m_weatherTableView->setDataSource({
        [this] { return int(m_weatherArray.size()); },
        [](int) { return WeatherCell::kRowHeight; },
        [this](int row, QWidget *reusable) -> QWidget * {
            // A recycled row is reused only if it is a WeatherCell, otherwise a new one is made;
            // either way it is filled from that row's model.
            auto *cell = qobject_cast<WeatherCell *>(reusable);
            if (!cell)
                cell = new WeatherCell;
            cell->upData(m_weatherArray.at(row));
            return cell;
        },
        {},
    });
    // Sizes the table before any reply arrives. The header is settled only when the restriction
    // request finishes or fails, which sets m_headerSet.
    layoutContent();
    SendRequest();
    SendLimitRequest();
}

WeatherViewController::~WeatherViewController() = default;

QString WeatherViewController::cityButtonTitle(const QString &city)
{
    // Names of four characters or fewer come back whole; a five-character name is cut to its first
    // four.
    return city.size() >= kCityTitleMax ? city.left(kCityTitleMax) : city;
}

void WeatherViewController::btnIsPressend()
{
    showLeftViewController();
}

void WeatherViewController::rightBtnPressed()
{
    // Outside a swipe container the city pane cannot be shown, so the tap does nothing.
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->showRightViewController();
}

void WeatherViewController::SendRequest()
{
    m_weatherRequest.issue(this, NetURL::weatherURL(m_cityCode), &WeatherViewController::weatherRequestDiFinish,
                           &WeatherViewController::weatherRequestDidFail);
}

void WeatherViewController::SendLimitRequest()
{
    m_limitRequest.issue(this, NetURL::VantaGetCarLimitVantaId(KVConfig::vantaIdText(), m_city),
                         &WeatherViewController::limitRequestDiFinish, &WeatherViewController::limitRequestDidFail);
}

void WeatherViewController::weatherRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = CommUtils::parseJson(request->responseData());
    // An unparsable reply keeps the forecast shown. A parsed one without "weatherinfo" replaces it
    // with an empty list.
    if (!root.isUndefined()) {
        QList<WeatherModel> days;
        const QJsonValue info = root.toObject().value(QLatin1String("weatherinfo"));
        if (!info.isUndefined()) {
            // Each day from kToday to kLastDay is parsed on its own, and days the model rejects
            // are left out, so the list can be shorter than the range.
            for (int day = WeatherModel::kToday; day <= WeatherModel::kLastDay; ++day) {
                if (std::optional<WeatherModel> model = WeatherModel::initWithDictionary(info, day))
                    days.append(*model);
            }
        }
        m_weatherArray = days;
    }
    // Reloaded in every case, so the table always matches m_weatherArray.
    m_weatherTableView->reloadData();
}

void WeatherViewController::weatherRequestDidFail(HttpRequest *)
{
    // The forecast shown stays; the feed is public and a failure says nothing
    // the user can act on.
}

void WeatherViewController::limitRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    // An empty or non-object reply falls back to the plain header.
    if (!CommUtils::hasEntries(root) || !root.isObject()) {
        initHeadView();
        return;
    }
    const QJsonValue value = root.toObject().value(QLatin1String("value"));
    // No restriction record: the plain header, so the button still names the city.
    if (!value.isObject() || !CommUtils::hasEntries(value)) {
        initHeadView();
        return;
    }
    // Kept even when citytype is 0, though then no panel shows.
    m_limitDictionary = value.toObject();
    // A non-zero citytype selects the header with the restriction panel.
    if (CommUtils::intValue(m_limitDictionary->value(QLatin1String("citytype"))) != 0)
        initAntherHeadView();
    else
        initHeadView();
}

void WeatherViewController::limitRequestDidFail(HttpRequest *)
{
    initHeadView();
}

void WeatherViewController::initHeadView()
{
    setCityButton();
    // Any earlier panel goes, so layoutContent moves the table up to the top.
    delete m_carLimitView;
    m_carLimitView = nullptr;
    m_headerSet = true;
    layoutContent();
}

void WeatherViewController::initAntherHeadView()
{
    setCityButton();
    delete m_carLimitView;
    // The old panel is replaced rather than reused; it starts at the content's current width, and
    // layoutContent then sets its final geometry.
    m_carLimitView =
        new CarLimitView(QRect(0, 0, contentView()->width(), CarLimitView::kHeight), m_limitDictionary, contentView());
    m_carLimitView->show();
    m_headerSet = true;
    layoutContent();
}

void WeatherViewController::setCityButton()
{
    QPushButton *button = right_Button();
    // The icon is cleared so the button shows only the city's name.
    button->setIcon(QIcon());
    QFont font = button->font();
    font.setPixelSize(kCityButtonPx);
    button->setFont(font);
    button->setText(cityButtonTitle(m_city));
    // A null event resizes the button for its new text without passing a made-up event to the base
    // class.
    resizeEvent(nullptr);
}

void WeatherViewController::resizeEvent(QResizeEvent *event)
{
    if (event)
        BaseViewController::resizeEvent(event);
    QPushButton *button = right_Button();
    // A button with no text keeps the geometry it has. Otherwise the width is the text's advance
    // plus 16 px, never below kBarButtonWidth: a 60 px name gives 76 px when that is the larger.
    if (!button->text().isEmpty()) {
        // Wide enough for the city's name.
        const int w = qMax(int(kBarButtonWidth),
                           QFontMetrics(button->font()).horizontalAdvance(button->text()) + kCityButtonPadding);
        // Pinned to the right edge and as tall as the title bar.
        button->setGeometry(width() - w, 0, w, titleBar()->height());
    }
    layoutContent();
}

void WeatherViewController::layoutContent()
{
    // Returns while the table does not exist yet.
    if (!m_weatherTableView)
        return;
    const int w = contentView()->width();
    int top = 0;
    if (m_carLimitView) {
        m_carLimitView->setGeometry(0, 0, w, CarLimitView::kHeight);
        top = CarLimitView::kHeight;
    }
    // The table fills the space below the panel, clamped so a short content view gives zero rather
    // than a negative height.
    m_weatherTableView->setGeometry(0, top, w, qMax(0, contentView()->height() - top));
}
