// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timecalc/timerows.h"
#include "widgets/tmaskedit.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class Announcer;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The converter window: ten rows of a clock field and an industrial field,
// the two column totals, the clear and close buttons and the context menu
// that keeps the window on top. A view: what the rows hold and count, and
// the totals, are the rules of timecalc::TimeRows, the masked-edit rules
// those of TMaskEdit. The window creates the controls, hands what the user
// did in a field to the model and shows what the model gives back.
class TFormStundenwandler : public QWidget
{
    Q_OBJECT

public:
    enum { RowCount = timecalc::TimeRows::RowCount, ClientWidth = 218, ClientHeight = 404 };

    enum FormStyle { fsNormal, fsStayOnTop };

    explicit TFormStundenwandler(QWidget *parent = nullptr);
    ~TFormStundenwandler() override;

    FormStyle formStyle() const;
    void setFormStyle(FormStyle style);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    using Column = timecalc::Column;

    // The two time fields of a row; what they hold and count is the model's.
    struct RowFields
    {
        TMaskEdit *clock = nullptr;
        TMaskEdit *industrial = nullptr;
    };

    void createControls();
    void setupTabOrder();
    void bindHandlers();

    int rowOf(const TMaskEdit *field) const;
    Column columnOf(const TMaskEdit *field) const;
    TMaskEdit *fieldAt(int row, Column column) const;
    static timecalc::FieldValue valueOf(const TMaskEdit *field);
    // Shows the model's values in the row's fields; a field that already
    // holds its value is left alone, so the cells the user is editing keep
    // their blanks.
    void showRow(int row);

    // What the fields report, handed to the model.
    void fieldEntered(TMaskEdit *field);
    void fieldEdited(TMaskEdit *field);
    void fieldUndone(TMaskEdit *field);
    void pasteUndone(TMaskEdit *field);

    // The history of the rows. The focused time field's own undo (Escape's)
    // comes first; then the model's steps.
    using FieldRef = timecalc::TimeRows::FieldRef;
    using StepInfo = timecalc::TimeRows::StepInfo;
    std::optional<FieldRef> focusedField() const;
    // The focused time field while Escape has something to take back there.
    TMaskEdit *changedField() const;
    QString stepName(const StepInfo &step) const;
    // Shows the rows as a step taken back or redone left them, moves the
    // focus to the field of the step and tells screen readers.
    void showHistoryStep(const StepInfo &step, const QString &verb);
    void updateHistoryCommands();
    // Tells a screen reader what an edit that completed `field` gave: the
    // other field of its row and the total in that field's notation.
    void announceResult(int row, TMaskEdit *field) const;
    // Clipboard text that the field reads as times (timecalc::pasteKindOf),
    // pasted into `field`: a column of one line or more for the rows from
    // its row down, all or nothing; a refusal is reported in the error box.
    TMaskEdit::PasteOutcome pasteTimes(TMaskEdit *field, const QString &text);
    // The rows that "Zeilen kopieren" put on the clipboard, when `text` is
    // still what it wrote for them and they fit below the field.
    static std::optional<std::vector<timecalc::TimeRows::CountedTime>> copiedRows(
        const QString &text, std::size_t rowsAvailable);
    // Shows the rows from `firstRow` down and the totals after a paste, and
    // tells screen readers how many rows it filled.
    void showPastedRows(TMaskEdit *field, int firstRow, Column column, std::size_t pastedRows);
    void announce(TMaskEdit *field, const QString &message) const;
    // A total in words, in the notation of `column`.
    QString spokenTotal(Column column) const;

    // Handlers.
    // A key released in the clock or industrial field of `row` (0 to 9)
    // converts the row; one handler for each column, bound to every row.
    void edNormalKeyUp(int row);
    void edDecimalKeyUp(int row);
    void keyUp(int row, Column column);
    void selNull(TMaskEdit *sender);
    void btnLoeschenClick();
    void btnBeendenClick();
    void ImmerimVordergrund1Click();
    // Whether a step of the history was taken.
    bool Rueckgaengig1Click();
    bool Wiederholen1Click();
    void SummeUhrzeitkopieren1Click();
    void SummeIndustriezeitkopieren1Click();
    void Zeilenkopieren1Click();
    // The copy commands are enabled while there is something to copy.
    void updateCopyCommands();

    // Column totals: the exact sum of what the rows count, rounded once for
    // each total; blank after Löschen until a row converts again.
    void calcSummNormal(timecalc::Units total);
    void calcSummDecimal(timecalc::Units total);
    void updateSumm();

    void openContextMenuFromKeyboard();

    QPushButton *btnLoeschen = nullptr;
    QPushButton *btnBeenden = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    std::array<RowFields, RowCount> m_fields {};
    timecalc::TimeRows m_rows;
    QFrame *Panel1 = nullptr;
    QLineEdit *edSummNormal = nullptr;
    QLineEdit *edSummDecimal = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ImmerimVordergrund1 = nullptr;
    QAction *Rueckgaengig1 = nullptr;
    QAction *Wiederholen1 = nullptr;
    // The field that had the focus last: Löschen gives it back on undo.
    std::optional<FieldRef> m_lastField;
    QAction *SummeUhrzeitkopieren1 = nullptr;
    QAction *SummeIndustriezeitkopieren1 = nullptr;
    QAction *Zeilenkopieren1 = nullptr;
    std::unique_ptr<Announcer> m_announcer;
};
