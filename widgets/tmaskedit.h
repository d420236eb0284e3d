#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

// A one-line field with a six-cell time mask: sign, two hour digits,
// separator, two minute (or hundredth) digits, e.g. "+08:30" or "-08.50".
// The cells change only by the masked-edit rules of this class: typing
// overwrites one cell at a time, literal cells never change, and a modified
// field with a blank required digit refuses to be left. The display lives in
// QLineEdit's text, so painting and accessibility show it as it is; all
// editing goes through this class, never through QLineEdit's own editing.
class TMaskEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum { CellCount = 6, EndPos = 6 };

    static const QString entryErrorMessage;

    explicit TMaskEdit(QWidget *parent = nullptr);
    ~TMaskEdit() override;

    // The four digit cells without literals; blanks at the front dropped,
    // other blanks as spaces ("+_8:3_" reads "83 ").
    QString fieldText() const;
    // Lays the text into the digit cells from the right; never checks.
    void setFieldText(const QString &text);

    QString editMask() const;
    void setEditMask(const QString &mask);

    // The six cells as shown, blanks as "_".
    QString displayText() const;

    // Start of the selection, 0 to 6.
    int caretPos() const;
    // Selects exactly `length` cells from `start`.
    void setSelection(int start, int length);

    bool isModified() const;

    // Called for every character typed while the field has the focus, before
    // the field applies it; setting `key` to the null character discards it.
    // Control characters arrive too (8, 13, 3, 22, 24, 27).
    using KeyPressHandler = std::function<void(TMaskEdit *sender, QChar &key)>;
    void setOnKeyPress(KeyPressHandler handler);

    // Checks the required digit cells as on leaving the field. On failure the
    // caret goes to the failing cell, the field beeps and emits entryError.
    bool validateEdit();

signals:
    // Every release of a key while the field has the focus.
    void keyUp(TMaskEdit *sender, int key, Qt::KeyboardModifiers modifiers);
    // Left button pressed and released over the field, after its own handling.
    void clicked(TMaskEdit *sender);
    // Every beep of the field goes through here as well as to the speaker.
    void beeped();
    // The entry error; the window shows it in its error dialog.
    void entryError(TMaskEdit *sender, const QString &message);
};
