// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "timecalc/timecalc.h"
#include "timefield/timemask.h"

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
// that keeps the window on top. Every key release in a time field rewrites
// the other field of its row and both totals; the arithmetic itself lives in
// timecalc, the masked-edit rules in TMaskEdit.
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
    struct Row
    {
        TMaskEdit *normal = nullptr;
        TMaskEdit *decimal = nullptr;
    };

    void createControls();
    void setupTabOrder();
    void bindHandlers();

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

    // Column totals, always from the ten clock fields.
    timecalc::Reading readNormal(const TMaskEdit *field) const;
    void calcSummNormal();
    void calcSummDecimal();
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
