#pragma once

#include <QWidget>

// A framed horizontal bar over 0..100, black on white, with its value as a
// whole-number percentage centred on it.
class TGauge : public QWidget
{
    Q_OBJECT

public:
    explicit TGauge(QWidget *parent = nullptr);

    int progress() const { return m_progress; }
    void setProgress(int progress);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_progress = 0;
};
