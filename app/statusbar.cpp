#include "app/statusbar.h"

#include <QLabel>

TStatusBar::TStatusBar(int firstPanelWidth, QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (QLabel *&panel : m_panels) {
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
    }
    m_panels[0]->setFixedWidth(firstPanelWidth);
    addWidget(m_panels[0]);
    addWidget(m_panels[1], 1);
}

QString TStatusBar::panelText(int index) const
{
    return m_panels[index]->text();
}

void TStatusBar::setPanelText(int index, const QString &text)
{
    m_panels[index]->setText(text);
}
