#pragma once

#include "accounts/EmailSuggestions.h"
#include "app/BaseViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class SoftKeyboardView;

// The frame the account forms share: labelled fields, the phone keyboard at
// the foot while a field is edited, the form lifted (or scrolled) so that the
// field stays in view, the container's pan type 3 while the keyboard shows
// and 1 afterwards, a touch outside the fields ending the editing, and the
// e-mail suggestion list under an e-mail field, which pushes the rest of the
// form down rather than covering it.
class AccountFormViewController : public BaseViewController
{
    Q_OBJECT
public:
    enum class Entry {
        Ascii,    // letters, digits and signs
        Secure,   // hidden entry
        NumberPad // digits only
    };

    static constexpr int kRowHeight = 36;
    static constexpr int kLiftMs = 200;
    static constexpr PanType kPanKeyboard = PanType::None;
    static constexpr PanType kPanNormal = PanType::LeftOnly;
    static constexpr int kPromptRowHeight = 36;
    static constexpr int kPromptMaxHeight = 180;
    // Between the list and the fields above and below it.
    static constexpr int kPromptGap = 4;

    explicit AccountFormViewController(QWidget *parent = nullptr);
    ~AccountFormViewController() override;

    // The form that moves with the keyboard.
    QWidget *formView() const { return m_form; }
    QScrollArea *scrollView() const { return m_scroll; }
    SoftKeyboardView *keyboard() const { return m_keyboard; }
    QLineEdit *editingField() const { return m_editing; }
    bool isEditing() const { return m_editing != nullptr; }
    bool isKeyboardShown() const;
    // How far the form is lifted now (points, >= 0).
    int liftOffset() const;

    // Puts the field into editing (focus and keyboard), as a tap does.
    void beginEditing(QLineEdit *field);
    // Ends all editing: the keyboard goes, the form comes back, the
    // suggestion list hides.
    void endEditing();

    // The suggestion list and its two lists.
    QListWidget *emailPromptTabView() const { return m_prompt; }
    QStringList filteredListContent() const { return m_suggestions.filteredListContent; }
    QStringList savedContent() const { return m_suggestions.savedContent; }
    bool isPromptShown() const;
    // The suggestion rule, run on every text change of any field.
    void textChanged();
    // Puts suggestion `row` into the e-mail field, hides the list and goes on
    // to the next field (the password).
    void chooseSuggestion(int row);
    // The field after the e-mail field, which the list keeps in view.
    QLineEdit *nextField() const;

    void viewWillAppear() override;
    void viewWillDisappear() override;

protected:
    // A "label  [field]" row at y of the form.
    QLineEdit *addField(const QString &label, const QString &placeholder, int y, Entry entry, int labelWidth = 78);
    QPushButton *addButton(const QString &text, const QRect &frame, bool primary = true);
    QLabel *addNote(const QString &text, const QRect &frame);
    // The form's height (the scroll area's content, or the lifted page).
    void setFormHeight(int height);
    // The form inside a scroll area that follows the edited field (call
    // before adding anything).
    void useScrollArea();
    // The e-mail field whose text the suggestions complete.
    void setEmailField(QLineEdit *field, bool suggestTyped);
    // How far the form goes up while this field is edited.
    virtual int liftFor(QLineEdit *field) const;
    // Text changes are watched only while the screen shows.
    void setWatchingText(bool on) { m_watchText = on; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fieldBegan(QLineEdit *field);
    void keyboardWentDown();
    void liftTo(int offset);
    void layoutKeyboard();
    void placePrompt();
    void hidePrompt();
    // Moves what stands below the e-mail field down by `by` points (0: back).
    void pushBelowEmail(int by);
    void followField();
    bool isOwnField(QObject *object) const;

    QWidget *m_form = nullptr;
    QScrollArea *m_scroll = nullptr;
    SoftKeyboardView *m_keyboard = nullptr;
    QList<QLineEdit *> m_fields;
    QPointer<QLineEdit> m_editing;
    QPointer<QLineEdit> m_emailField;
    bool m_suggestTyped = false;
    bool m_watchText = true;
    QListWidget *m_prompt = nullptr;
    EmailSuggestions::Result m_suggestions;
    QList<QPair<QPointer<QWidget>, int>> m_pushed; // widget, its own y
    int m_pushedBy = 0;
    QVariantAnimation *m_lift = nullptr;
    int m_formHeight = 0;
    QPointF m_pressPos;
    bool m_dragging = false;
    bool m_pressed = false;
};
