// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timecalc/timecalc.h"
#include "timefield/timemask.h"

#include <QString>
#include <QWidget>

#include <array>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TMaskEdit;

// The converter window: ten rows of a clock field and an industrial field,
// the two column totals, the clear and close buttons and the context menu
// that keeps the window on top. Every edit and every key release in a time
// field rewrites the other field of its row and both totals; the arithmetic
// itself lives in timecalc, the masked-edit rules in TMaskEdit.
//
// Each row counts the value that the user gave it: the field of the row
// that the user changed last. Conversions start from that field, so moving
// the focus never rewrites a typed value, and the totals add the rows
// exactly before rounding once.
class TFormStundenwandler : public QWidget
{
    Q_OBJECT

public:
    enum { RowCount = 10, ClientWidth = 218, ClientHeight = 404 };

    enum FormStyle { fsNormal, fsStayOnTop };

    explicit TFormStundenwandler(QWidget *parent = nullptr);
    ~TFormStundenwandler() override;

    FormStyle formStyle() const;
    void setFormStyle(FormStyle style);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Which field of a row holds the user's value.
    enum class Counted { Nothing, Normal, Decimal };

    // What a row showed and counted when one of its fields received the
    // focus: Escape's undo in that field brings it all back.
    struct RowState
    {
        Counted counted = Counted::Nothing;
        QString normalText;
        QString normalMask;
        QString decimalText;
        QString decimalMask;
    };

    struct Row
    {
        TMaskEdit *normal = nullptr;
        TMaskEdit *decimal = nullptr;
        Counted counted = Counted::Nothing;
        RowState onEntry;
    };

    void createControls();
    void setupTabOrder();
    void bindHandlers();

    Row &rowOf(const TMaskEdit *field);
    RowState stateOf(const Row &row) const;
    // A key release or an edit in `field`: converts the row from the field
    // that the user changed last, or from `field` in a row the user has not
    // changed, and updates the totals.
    void convertRow(const Row &row, const TMaskEdit *field);
    void fieldEntered(TMaskEdit *field);
    void fieldEdited(TMaskEdit *field);
    void fieldUndone(TMaskEdit *field);
    // Tells a screen reader what an edit that completed `field` gave: the
    // other field of its row and the total in that field's notation.
    void announceResult(const Row &row, TMaskEdit *field) const;

    // Handlers.
    void edNormalKeyUp(const Row &row); // edNormal1KeyUp … edNormal10KeyUp
    void edDecimalKeyUp(const Row &row); // edDecimal1KeyUp … edDecimal10KeyUp
    // The sign keys give the sender the mask of that sign and are discarded;
    // false for every other key.
    static bool applySignKey(TMaskEdit *sender, QChar &key, TimeNotation notation);
    void edNormalKeyPress(TMaskEdit *sender, QChar &key);
    void edDecimalKeyPress(TMaskEdit *sender, QChar &key);
    void selNull(TMaskEdit *sender);
    void btnLoeschenClick();
    void btnBeendenClick();
    void ImmerimVordergrund1Click();

    // Column totals: the exact sum of what the rows count, rounded once for
    // each total.
    timecalc::Reading readNormal(const TMaskEdit *field) const;
    timecalc::DecimalReading readDecimal(const TMaskEdit *field) const;
    timecalc::Units columnTotal() const;
    void calcSummNormal(timecalc::Units total);
    void calcSummDecimal(timecalc::Units total);
    void updateSumm();

    void openContextMenuFromKeyboard();

    QPushButton *btnLoeschen = nullptr;
    QPushButton *btnBeenden = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    std::array<Row, RowCount> m_rows {};
    QFrame *Panel1 = nullptr;
    QLineEdit *edSummNormal = nullptr;
    QLineEdit *edSummDecimal = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ImmerimVordergrund1 = nullptr;
};
