#pragma once

#include "app/BaseViewController.h"
#include "service/PagedListModel.h"
#include "service/RequestSlot.h"

#include <QPoint>
#include <QPointer>
#include <memory>

class ConsultInputBar;
class GrowingTextView;
class PagedListView;
class PullRefreshController;
class QVariantAnimation;
class ScrollTableView;
class SoftKeyboardView;

// What the question list and a thread share: a paged list model shown with
// both pull gestures, one request slot for every request of the screen (the
// model's loads and the screen's own postings take turns in it), and the
// input bar at the foot that moves above the keyboard while it is edited.
//
// The keyboard: focusing the input brings it up (keyboard shows, then the bar
// moves just above it), the input losing focus takes it down (the bar returns
// to the foot and the container's pan type becomes 1). A press anywhere else
// on the screen while it is up returns the bar to the foot over 0.01 s and
// takes the keyboard down; the press does nothing else.
class ConsultListViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kTouchOutsideReturnMs = 10; // the bar back at the foot
    static constexpr PanType kPanTypeAfterKeyboard = PanType::LeftOnly;

    ~ConsultListViewController() override;

    ScrollTableView *tableView() const { return m_tableView; }
    PullRefreshController *pullController() const { return m_pull; }
    ConsultInputBar *inputBar() const { return m_inputBar; }
    GrowingTextView *textField() const;
    SoftKeyboardView *keyboardView() const { return m_keyboard; }
    // The one outstanding request: a posting, else the model's load.
    HttpRequest *questionRequest() const;
    PagedListModel *pagedModel() const { return m_model; }

    // What an empty list area says after the latest load failed: without a
    // network "网络数据请求失败！"; with one, the failure the request
    // reported (its error description, "错误代码 500" for an HTTP 500).
    // Null when the latest load did not fail.
    QString loadFailureText() const;

    // The page being loaded, else the page of the entries shown.
    int currentPage() const;
    bool isPull() const;
    int pullType() const;
    bool isHasMore() const;
    bool isLoading() const;
    bool isDragging() const;

    float keybordHeight() const { return m_keybordHeight; }
    float textFieldHeight() const { return m_textFieldHeight; }

    // The keyboard is up (the input is being edited).
    bool isEditing() const { return m_keyboardUp; }
    // Focuses the input: the keyboard comes up.
    void showKeyboard();
    // Takes the keyboard down (the input loses focus).
    void dismissKeyboard();
    // A touch outside the input while the keyboard is up.
    void touchOutsideInput();
    bool isObservingKeyboard() const { return m_observingKeyboard; }

    void viewDidLoad() override;

protected:
    explicit ConsultListViewController(QWidget *parent = nullptr);

    // The keyboard notifications as the screen hears them (only while it
    // observes them).
    virtual void keyboardWillShow() { }
    virtual void keyboardWillHide() { }
    // A load of the model ended (arrived, unreadable, failed or abandoned),
    // after the list was redrawn.
    virtual void listLoadEnded() { }
    // A row was chosen; contentPoint is where, in list content coordinates.
    virtual void rowChosen(int row, const QPoint &contentPoint) = 0;

    void setObservingKeyboard(bool observing) { m_observingKeyboard = observing; }
    // The model whose entries the list shows; set once, by the constructor.
    void setPagedModel(PagedListModel *model);
    // Loads through the model; a posting in flight is abandoned.
    void loadPage(PagedListModel::Load load);
    // Takes the request slot for a posting of the screen: a load in progress
    // is abandoned (its pull ends), the entries and the page stay.
    template <typename Delegate, typename Receiver>
    void issuePosting(Delegate *delegate, const QUrl &url, void (Receiver::*didFinish)(HttpRequest *),
                      void (Receiver::*didFail)(HttpRequest *))
    {
        abandonLoad();
        m_questionRequest.issue(delegate, url, didFinish, didFail);
    }
    // After a posting did not reload the list: a list that never had an
    // answer asks for its first page again, so it does not stay blank.
    void resumeIfUnanswered();
    // Ends a pull-started load: the header animates back.
    void endPull();
    // The content area below the bar's foot position, where the list lies.
    QRect listArea() const;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    RequestSlot m_questionRequest;

private:
    void abandonLoad();
    void keyboardCameUp();
    void keyboardWentDown();
    void layoutScreen();
    void placeInputBar();
    void moveBarToFoot(int durationMs);
    int barFootY() const;

    // The table, the gestures and the model, taken down first.
    std::unique_ptr<PagedListView> m_list;
    PagedListModel *m_model = nullptr;
    QString m_loadFailure;
    ScrollTableView *m_tableView = nullptr;
    PullRefreshController *m_pull = nullptr;
    ConsultInputBar *m_inputBar = nullptr;
    SoftKeyboardView *m_keyboard = nullptr;
    QPointer<QVariantAnimation> m_barReturn;
    float m_keybordHeight = 0;
    float m_textFieldHeight = 0;
    bool m_keyboardUp = false;
    bool m_observingKeyboard = false;
    QPoint m_pressPoint;
};
