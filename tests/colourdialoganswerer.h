#pragma once

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

// Answers the colour dialogs the program opens, the way a user would: notes
// what each one shows, then picks the given colour, if any, and clicks the
// dialog's OK button, or its cancel button when no colour is given or
// `confirm` is false. Create it before the action that opens the dialog; it
// looks for the active modal widget on a timer, which also fires inside the
// dialog's own event loop.
class ColourDialogAnswerer
{
public:
    explicit ColourDialogAnswerer(std::optional<QColor> choice = std::nullopt, bool confirm = true)
        : m_choice(std::move(choice)), m_confirm(confirm && m_choice.has_value())
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }

    int count = 0;  // dialogs answered
    QColor preset;  // the colour the last answered dialog opened with
    QString caption;
    QString okText;
    QString cancelText;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++count;
        preset = dialog->currentColor();
        caption = dialog->windowTitle();
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
        QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
        okText = ok->text();
        cancelText = cancel->text();
        if (m_choice)
            dialog->setCurrentColor(*m_choice);
        (m_confirm ? ok : cancel)->click();
    }

    std::optional<QColor> m_choice;
    bool m_confirm;
    QTimer m_timer;
};
