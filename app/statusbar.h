#pragma once

#include <QStatusBar>

class QLabel;

// A status bar with two text panels: panel 0 of a fixed width from the left
// edge, panel 1 from there to the right end.
class TStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit TStatusBar(int firstPanelWidth, QWidget *parent = nullptr);

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);

private:
    QLabel *m_panels[2];
};
