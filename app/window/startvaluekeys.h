#pragma once

#include <QList>
#include <QObject>

class QKeyEvent;
class QLineEdit;

// The start values' edits hold whole numbers, so a key of the key table that
// can never be part of one (N, R, F, M, +) does there what the table says,
// as it does everywhere else in the window: it reaches the window's action
// instead of being typed into the edit. Digits, the minus sign and the keys
// that edit a text (Ctrl+Z included) still go to the edit.
class TStartValueKeys : public QObject
{
    Q_OBJECT

public:
    // Watches `edits` for as long as this object lives.
    TStartValueKeys(const QList<QLineEdit *> &edits, QObject *parent);

    // True for a key that one of the table's actions takes without a
    // modifier and that types a visible character, but no digit and no
    // minus sign.
    static bool isTableKeyOutsideNumbers(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
