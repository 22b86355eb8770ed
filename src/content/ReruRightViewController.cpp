/*
 * The right-hand categories pane. viewDidLoad builds an expandable table whose data source reads
 * m_columnLists and m_subcolumnLists. It then requests the categories, and requests them again on
 * each RefshRightView notification. buildTree turns the answer's "value" array into two levels,
 * and the table reloads. Choosing a row builds that category's list through ModuleScreens and
 * installs it as the container's root.
 */
#include "content/ReruRightViewController.h"

#include "app/KVConfig.h"
#include "app/ModuleScreens.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "util/RequestFailure.h"
#include "service/JsonValues.h"
#include "widgets/ExpandableTableView.h"

#include <QJsonObject>

ReruRightViewController::ReruRightViewController(QWidget *parent)
    : RightViewController(parent)
{
    setObjectName(QStringLiteral("CategoryPane"));
}

ReruRightViewController::~ReruRightViewController() = default;

void ReruRightViewController::viewDidLoad()
{
    RightViewController::viewDidLoad();
    m_table = new ExpandableTableView(this);
    m_table->setObjectName(QStringLiteral("CategoryTable"));
    m_table->setAccessibleName(QStringLiteral("目录"));
    m_table->setDataSource({
        [this] { return int(m_columnLists.size()); },
        [this](int section) {
            // value() gives an empty list for a section without children. An opened section shows
            // its header plus one row per child, so 3 children make 4 rows; a closed section shows
            // its header only.
            const int children = int(m_subcolumnLists.value(section).size());
            return m_columnLists.at(section).opened() ? children + 1 : 1;
        },
        [this](int section) { return m_columnLists.at(section).opened(); },
        [this](int section, int row) {
            // Row 0 is the top-level category itself, and row n is child n-1.
            return row == 0 ? m_columnLists.at(section).category_name()
                            : m_subcolumnLists.at(section).at(row - 1).category_name();
        },
        nullptr,
        nullptr,
        [this](int section, int row) { didSelectRow(section, row); },
    });
    setPaneHeader(QStringLiteral("目录"), m_table);
    m_table->show();
    // Both lists are emptied before the request, so the table starts with no sections.
    m_columnLists.clear();
    m_subcolumnLists.clear();
    sendCategoryColumnRequest();
    NotificationCenter::instance().addObserver(this, NotificationName::RefshRightView,
                                               [this](QObject *) { sendCategoryColumnRequest(); });
}

void ReruRightViewController::sendCategoryColumnRequest()
{
    m_categoryRequest.issue(this, NetURL::VantaGetCategoryWithID(KVConfig::vantaIdText()),
                            &ReruRightViewController::categoryRequestDiFinish,
                            &ReruRightViewController::categoryRequestDidFail);
}

void ReruRightViewController::buildTree(const QJsonArray &categories, QList<VTSiteCategoryModel> &topLevel,
                                        QList<QList<VTSiteCategoryModel>> &children)
{
    topLevel.clear();
    children.clear();
    QList<QJsonObject> parents;
    for (const QJsonValue &item : categories) {
        const QJsonObject object = item.toObject();
        if (JsonValues::stringValue(object.value(QLatin1String("parent_id"))) != QLatin1String("0"))
            continue;
        if (auto model = VTSiteCategoryModel::initWithVantaDictionary(item)) {
            topLevel.append(*model);
            // The raw objects are kept in the same order as topLevel, so index i refers to the
            // same category in both lists.
            parents.append(object);
        }
    }
    // Every parent scans the whole answer once, so the work grows with parents times categories.
    for (int i = 0; i < parents.size(); ++i) {
        const QString id = JsonValues::stringValue(parents.at(i).value(QLatin1String("id")));
        QList<VTSiteCategoryModel> kids;
        for (const QJsonValue &item : categories) {
            const QString parent = JsonValues::stringValue(item.toObject().value(QLatin1String("parent_id")));
            // A parent whose id reads as null gets no children.
            if (!id.isNull() && parent == id)
                if (auto model = VTSiteCategoryModel::initWithVantaDictionary(item))
                    kids.append(*model);
        }
        // Only a parent with children is opened, so a childless parent shows a single row.
        topLevel[i].setOpened(!kids.isEmpty());
        children.append(kids);
    }
}

void ReruRightViewController::categoryRequestDiFinish(HttpRequest *request)
{
    // An empty answer leaves the current tree and table unchanged.
    if (request->responseString().isEmpty())
        return;
    const QJsonValue value = ResponseEnvelope::parse(*request).toObject().value(QLatin1String("value"));
    buildTree(value.toArray(), m_columnLists, m_subcolumnLists);
    m_table->reloadData();
}

void ReruRightViewController::categoryRequestDidFail(HttpRequest *request)
{
    qCDebug(lcContent).noquote() << "category request failed:" << request->errorDescription()
                                 << request->responseString();
    // With no network the check's own alert is enough.
    RequestFailure::report(RequestFailure::Notice::WhenOnline);
}

void ReruRightViewController::didSelectRow(int section, int row)
{
    if (section < 0 || section >= m_columnLists.size())
        return;
    // Rows from 1 on count as children only in an opened section; any row of a closed section
    // means the parent.
    const bool child = m_columnLists.at(section).opened() && row >= 1;
    const VTSiteCategoryModel category =
        child ? m_subcolumnLists.at(section).value(row - 1) : m_columnLists.at(section);
    ViewController *list = ModuleScreens::createCategoryList(category.vanta_id(), category.categoryid(),
                                                             category.category_name(), child ? 1 : 0);
    RSwipeViewController *container = swipeViewController();
    // Without a container nothing takes the list, so it is deleted here.
    if (!list || !container) {
        delete list;
        return;
    }
    auto *navigation = new NavigationController(list);
    navigation->setNavigationBarHidden(true);
    // The new navigation controller goes into the container's root slot 2.
    container->setRootViewController(navigation, 2);
    container->setPanType(PanType::Both);
}
