/*
 * Shows the main window before it opens the pattern, so that an error box already has a visible
 * window to stand over.
 */
#include "app/window/programstart.h"

#include "app/dialogs/errordisplay.h"
#include "app/window/patternfiles.h"
#include "app/window/tform1.h"

std::unique_ptr<TForm1> showMainWindow(const QString &patternFile, std::optional<RunTempo> startTempo)
{
    auto form = std::make_unique<TForm1>();
    if (startTempo)
        form->setTempo(*startTempo);
    form->show();
    if (!patternFile.isEmpty())
        runGuarded(form.get(), [&] { form->PatternFiles->openPatternFile(patternFile); });
    return form;
}
