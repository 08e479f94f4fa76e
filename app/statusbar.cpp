/*
 * Lays out two sunken labels side by side and passes the panel texts straight to and from them; a
 * panel index must be 0 or 1.
 */
#include "app/statusbar.h"

#include <QHBoxLayout>
#include <QLabel>

TStatusBar::TStatusBar(int firstPanelWidth, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    for (QLabel *&panel : m_panels) {
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Text that looks like markup is shown as it is written.
        panel->setTextFormat(Qt::PlainText);
        panel->setIndent(2);
    }
    m_panels[0]->setFixedWidth(firstPanelWidth);
    layout->addWidget(m_panels[0]);
    layout->addWidget(m_panels[1], 1);
}

QString TStatusBar::panelText(int index) const
{
    return m_panels[index]->text();
}

void TStatusBar::setPanelText(int index, const QString &text)
{
    m_panels[index]->setText(text);
}
