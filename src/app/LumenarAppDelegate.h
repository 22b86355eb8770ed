#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class MessageView;
class ModelManager;
class UserModel;
class QWidget;

// The application delegate: owns the window, the session, the shared store
// and the long-lived panes, and runs the launch sequence.
class LumenarAppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit LumenarAppDelegate(QObject *parent = nullptr);
    ~LumenarAppDelegate() override;

    // The running delegate (the most recently constructed one still alive).
    static LumenarAppDelegate *instance();

    UserModel *userModel() const { return m_userModel.get(); }
    void setUserModel(std::unique_ptr<UserModel> model);
    ModelManager *modelManager() const { return m_modelManager.get(); }
    void setModelManager(std::unique_ptr<ModelManager> manager);
    MessageView *messageView() const { return m_messageView; }
    void setMessageView(MessageView *view) { m_messageView = view; }
    QWidget *window() const { return m_window; }
    void setWindow(QWidget *window) { m_window = window; }

    void initConfig();

private:
    std::unique_ptr<UserModel> m_userModel;
    std::unique_ptr<ModelManager> m_modelManager;
    QPointer<MessageView> m_messageView;
    QPointer<QWidget> m_window;
};
