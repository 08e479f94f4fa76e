#pragma once

#include "sim/census/experimentseries.h"
#include "sim/step/recentrules.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TSeriesRun;

// "Versuchsreihe": the settings of an experiment series, "Start" and
// "Abbrechen", and the progress of the series running. The dialog is not
// modal: the main window goes on while the series runs on worker threads.
// Each time it is opened without a series running it draws a new seed,
// which may be edited so that a series can be repeated exactly.
class TSeriesDialog : public QDialog
{
    Q_OBJECT

public:
    // The rule button offers `recentRules` as the window's own rule dialog
    // does; the list must outlive the dialog.
    explicit TSeriesDialog(const RecentRules &recentRules, QWidget *parent = nullptr);
    ~TSeriesDialog() override;

    // Shows the dialog with the main window's field size, rule and edges as
    // they stand and a new seed, unless a series is running; then just
    // brings it to the front.
    void openFor(int cellsPerRow, const LifeRule &rule, bool torus);

    // The settings as the controls give them; nothing, and the problem
    // shown below them, when one is no valid value.
    std::optional<SeriesSettings> settings();

    bool isRunning() const;

    QSpinBox *FieldSize;
    QComboBox *Edges; // "begrenzt", "Torus"
    QLineEdit *RuleEdit;
    QPushButton *ChooseRule;
    QCheckBox *Environment;
    QSpinBox *FillFrom;
    QSpinBox *FillTo;
    QSpinBox *FillStep;
    QSpinBox *FieldsPerFill;
    QSpinBox *GenerationLimit;
    QLineEdit *Seed;
    QPushButton *NewSeed;
    QLabel *Problem;
    QLabel *FieldCount; // how many fields the settings make
    QProgressBar *Progress;
    QLabel *ProgressText;
    QPushButton *StartButton;
    QPushButton *CancelButton;
    QPushButton *CloseButton;

    // The number of worker threads a series is given; 0, one per core, unless
    // changed.
    int threads = 0;

    // "Start": runs the series of the settings; does nothing while one runs
    // or when a setting is not valid.
    void start();
    // "Abbrechen": stops the series; what is finished is kept.
    void cancel();
    // Escape or closing the dialog: stops a series running, like "Abbrechen".
    void reject() override;

signals:
    // A series has ended, at its end or cancelled, with the fields finished.
    void seriesFinished(const SeriesSettings &settings, const SharedFieldResults &results, bool cancelled);

private:
    void drawSeed();
    // Names every control for assistive technology.
    void nameControls();
    void showFieldCount();
    void showRunning(bool running);
    void showProgress(int done, int total);

    std::unique_ptr<TSeriesRun> m_run;
};
