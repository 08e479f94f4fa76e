/*
 * Keeps each panel's full text apart from what its label shows. Setting a text and resizing the
 * bar both end in showPanelText, which starts from the full text again, so a widened panel gets
 * its words back.
 */
#include "app/window/statusbar.h"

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
        panel->setTextFormat(Qt::PlainText);
        panel->setIndent(2);
    }
    m_panels[0]->setFixedWidth(firstPanelWidth);
    layout->addWidget(m_panels[0]);
    layout->addWidget(m_panels[1], 1);
}

QString TStatusBar::panelText(int index) const
{
    return m_texts[index];
}

void TStatusBar::setPanelText(int index, const QString &text)
{
    m_texts[index] = text;
    showPanelText(index);
}

QString TStatusBar::shownPanelText(int index) const
{
    return m_panels[index]->text();
}

void TStatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout has given the panels their new widths by now.
    for (int index = 0; index < 2; ++index)
        showPanelText(index);
}

void TStatusBar::showPanelText(int index)
{
    QLabel *panel = m_panels[index];
    const QString &text = m_texts[index];
    const QFontMetrics metrics = panel->fontMetrics();
    // The indent is taken off on both sides, which leaves the same gap at the right as at the
    // left.
    const int room = panel->contentsRect().width() - 2 * panel->indent();
    QString shown = text;
    if (metrics.horizontalAdvance(text) > room) {
        // The longest run of whole words that fits beside the ellipsis.
        const QString ellipsis = QStringLiteral("…");
        shown = ellipsis;
        // "Das Feld lebt" is tried as "Das…" and then "Das Feld…". The first try that is too wide
        // ends the search; a text without a space shows the ellipsis alone.
        for (qsizetype end = text.indexOf(QLatin1Char(' ')); end > 0; end = text.indexOf(QLatin1Char(' '), end + 1)) {
            const QString words = text.left(end) + ellipsis;
            if (metrics.horizontalAdvance(words) > room)
                break;
            shown = words;
        }
    }
    panel->setText(shown);
    panel->setToolTip(shown == text ? QString() : text);
}
