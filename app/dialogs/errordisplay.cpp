#include "app/dialogs/errordisplay.h"

#include "app/dialogs/messageboxes.h"
#include "sim/field/errors.h"
#include "sim/field/numbers.h"

void showErrorBox(QWidget *parent, const QString &message)
{
    showMessage(parent, numbers::errorDisplayText(message), QMessageBox::Critical);
}

void runGuarded(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const CellwrightError &error) {
        showErrorBox(parent, error.message());
    } catch (const std::exception &error) {
        showErrorBox(parent, QString::fromLocal8Bit(error.what()));
    }
}
