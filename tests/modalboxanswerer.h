#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <variant>

// Answers the modal message boxes the program opens, the way a user would:
// records what each box shows and presses the button with the given text, or
// a key. Create it before the action that opens the box; it looks for the
// active modal widget on a timer, which also fires inside the box's own event
// loop. With a delay it answers only boxes that stayed open that long, which
// makes it a watchdog against boxes that a test does not expect.
class ModalBoxAnswerer
{
public:
    using Answer = std::variant<QString, Qt::Key>;

    explicit ModalBoxAnswerer(Answer answer, int delayMs = 0)
        : m_answer(std::move(answer)), m_delayMs(delayMs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }

    int count = 0; // boxes answered
    // What the last answered box showed; buttons from left to right.
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            m_seen = nullptr;
            return;
        }
        if (box == m_answered) {
            // The answer did not close the box: close it, so that the test
            // fails instead of hanging.
            if (m_sinceAnswer.elapsed() > 1000) {
                buttons.prepend(QStringLiteral("<the answer left the box open>"));
                box->reject();
            }
            return;
        }
        if (box != m_seen) {
            m_seen = box;
            m_open.start();
        }
        if (m_open.elapsed() < m_delayMs)
            return;
        m_seen = nullptr;
        m_answered = box;
        m_sinceAnswer.start();
        record(box);
        ++count;
        if (const auto *key = std::get_if<Qt::Key>(&m_answer)) {
            QTest::keyClick(box, *key);
            return;
        }
        const QString &wanted = std::get<QString>(m_answer);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == wanted) {
                button->click();
                return;
            }
        }
        buttons.prepend(QStringLiteral("<no button %1>").arg(wanted));
        box->reject();
    }

    void record(QMessageBox *box)
    {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        QList<QAbstractButton *> ordered = box->buttons();
        std::sort(ordered.begin(), ordered.end(), [](QAbstractButton *a, QAbstractButton *b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        buttons.clear();
        for (QAbstractButton *button : ordered)
            buttons << button->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
    }

    Answer m_answer;
    int m_delayMs;
    QTimer m_timer;
    QPointer<QMessageBox> m_seen;
    QElapsedTimer m_open;
    QPointer<QMessageBox> m_answered;
    QElapsedTimer m_sinceAnswer;
};

// Checks that the last box the answerer saw was the program's confirmation
// with the given question: the caption "Bestätigung", a question mark, and
// "&Ja" (the default) before "&Nein" (the answer to Escape).
inline void verifyConfirmation(const ModalBoxAnswerer &answerer, const QString &question)
{
    QCOMPARE(answerer.text, question);
    QCOMPARE(answerer.caption, QStringLiteral("Bestätigung"));
    QCOMPARE(answerer.icon, QMessageBox::Question);
    QCOMPARE(answerer.buttons, QStringList({"&Ja", "&Nein"}));
    QCOMPARE(answerer.defaultButton, QStringLiteral("&Ja"));
    QCOMPARE(answerer.escapeButton, QStringLiteral("&Nein"));
}
