#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

// Answers the program's file dialogs the way a user would: notes what the
// dialog offered, then chooses the given path (and filter, if any) and
// accepts, or cancels when the path is empty. Create it before the action
// that opens the dialog.
class FileDialogAnswerer
{
public:
    explicit FileDialogAnswerer(QString path, QString filter = {})
        : m_path(std::move(path)), m_filter(std::move(filter))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }

    int count = 0;
    QString caption;
    QStringList filters;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == m_answered)
            return;
        m_answered = dialog;
        ++count;
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        if (m_path.isEmpty()) {
            dialog->reject();
            return;
        }
        if (!m_filter.isEmpty())
            dialog->selectNameFilter(m_filter);
        dialog->selectFile(m_path);
        QMetaObject::invokeMethod(dialog, "accept");
    }

    QString m_path;
    QString m_filter;
    QTimer m_timer;
    QPointer<QFileDialog> m_answered;
};
