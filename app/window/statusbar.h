#pragma once

#include <QWidget>

class QLabel;

// A status bar with two sunken text panels: panel 0 of a fixed width from the
// left edge, panel 1 from there to the right end. Unlike QStatusBar it keeps
// no space above the panels, so a line of the system font fits a bar only 19
// pixels high. A text longer than its panel is cut after its last whole word
// that fits, with "…", and shown whole as the panel's tool tip; the panel
// keeps the whole text (panelText).
class TStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit TStatusBar(int firstPanelWidth, QWidget *parent = nullptr);

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    // What panel `index` shows of its text.
    QString shownPanelText(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPanelText(int index);

    QLabel *m_panels[2];
    QString m_texts[2];
};
