#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `action` and hands every modal dialog of type Dialog that it opens to
// `answer`, which must close it (accept, reject, click a button). The
// dialogs' own event loops run while `action` does, so a timer can reach them.
template <typename Dialog>
void answerModalDialogs(const std::function<void()> &action, const std::function<void(Dialog &)> &answer)
{
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // An answered dialog is hidden at once, so none is answered twice.
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            answer(*dialog);
    });
    poll.start();
    action();
}
