/*
 * Turns the program's arguments into a CommandLineRequest and leaves acting on it to the caller.
 * readCommandLine() parses first, then answers help and version, then reads the terminal options,
 * the tempo and the pattern file, and returns at the first thing that settles the outcome. A
 * refusal is recorded as exit status 2 with a message. readTerminalOptions() writes into the
 * request as it goes, so a refusal after it has set a task puts the task back to None.
 */
#include "app/terminal/commandline.h"

#include "io/localfilename.h"
#include "sim/step/rule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

// A command line that is not understood ends the program like a wrong call of
// any other command-line tool.
constexpr int usageErrorStatus = 2;

// The options of the work done in the terminal, in the order of the help.
struct TerminalOptions
{
    QCommandLineOption series{QStringLiteral("versuchsreihe"),
                              QStringLiteral("Führt eine Versuchsreihe ohne Fenster aus und schreibt ihre Tabelle "
                                             "(eine Zeile je Feld, durch „;“ getrennt) in die Standardausgabe.")};
    QCommandLineOption census{QStringLiteral("objekte"),
                              QStringLiteral("Lässt das Feld der Datei bis zu seinem Endzustand laufen und zählt "
                                             "seine Objekte, ohne Fenster."),
                              QStringLiteral("DATEI")};
    QCommandLineOption size{QStringLiteral("groesse"), QStringLiteral("Zellen pro Reihe, 1 bis 100 (Vorgabe 100)."),
                            QStringLiteral("N")};
    QCommandLineOption edges{QStringLiteral("raender"),
                             QStringLiteral("Ränder des Feldes: begrenzt (Vorgabe) oder torus. Eine Datei, deren "
                                            "Regel ein Feld nennt (:Pn,n oder :Tn,n), behält dessen Ränder."),
                             QStringLiteral("begrenzt|torus")};
    QCommandLineOption rule{QStringLiteral("regel"),
                            QStringLiteral("Regel in B/S-Schreibweise (Vorgabe B3/S23). Eine Datei mit eigener "
                                           "Regel behält sie."),
                            QStringLiteral("REGEL")};
    QCommandLineOption environment{QStringLiteral("umwelt"), QStringLiteral("Mit Umweltereignissen.")};
    QCommandLineOption fill{QStringLiteral("fuellung"),
                            QStringLiteral("Füllung in Prozent, ein Wert oder VON:BIS:SCHRITT (Vorgabe 37)."),
                            QStringLiteral("P")};
    QCommandLineOption fieldsPerFill{
        QStringLiteral("felder-je-wert"),
        QStringLiteral("Felder je Füllwert (Vorgabe 100; eine Reihe hat höchstens 2000000 Felder)."),
        QStringLiteral("K")};
    QCommandLineOption limit{QStringLiteral("grenze"),
                             QStringLiteral("Höchstens so viele Generationen je Feld (Vorgabe 10000)."),
                             QStringLiteral("G")};
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("Startzahl der Zufallsfelder, 0 bis 18446744073709551615 (Vorgabe: "
                                           "eine neue, die in der Fehlerausgabe steht)."),
                            QStringLiteral("S")};
    QCommandLineOption soup{QStringLiteral("suppe"),
                            QStringLiteral("Füllt nur ein Quadrat von B × B Zellen in der Mitte des Feldes."),
                            QStringLiteral("B")};
    QCommandLineOption threads{QStringLiteral("threads"),
                               QStringLiteral("Anzahl der Rechen-Threads (Vorgabe: einer je Prozessorkern)."),
                               QStringLiteral("T")};
    QCommandLineOption folder{QStringLiteral("felder"),
                              QStringLiteral("Nimmt jede Musterdatei des Ordners als Startfeld statt "
                                             "Zufallsfeldern, nach ihrem Inhalt gelesen wie DATEI, welchen Namen "
                                             "sie auch hat; Regel und Feld, die eine Datei nennt, gelten für sie. "
                                             "Jeder andere Eintrag wird mit dem Grund in der Fehlerausgabe "
                                             "genannt."),
                              QStringLiteral("ORDNER")};

    // Serves both to register the options with the parser and to find those given without a task.
    // An option left out here would be unknown to the parser.
    QList<QCommandLineOption> all() const
    {
        return {series, census, size, edges, rule, environment, fill, fieldsPerFill, limit, seed, soup, threads,
                folder};
    }
};

// A whole number from..to in decimal, or nothing.
std::optional<qlonglong> wholeNumber(const QString &text, qlonglong from, qlonglong to)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    // toLongLong() skips white space around a number, so the comparison with the trimmed text is
    // what refuses " 37".
    if (!ok || value < from || value > to || text.trimmed() != text)
        return std::nullopt;
    return value;
}

// Reads the terminal options into the request; the reason when one is wrong.
std::optional<QString> readTerminalOptions(const QCommandLineParser &parser, const TerminalOptions &options,
                                           CommandLineRequest &request)
{
    const bool series = parser.isSet(options.series);
    const bool census = parser.isSet(options.census);
    if (series && census)
        return QStringLiteral("--versuchsreihe und --objekte gehen nicht zusammen.");
    if (!series && !census) {
        // Without a task every option of this group is refused, not ignored: --fuellung alone
        // would otherwise open the window and have no effect.
        for (const QCommandLineOption &option : options.all()) {
            if (parser.isSet(option)) {
                return QStringLiteral("Die Option --%1 gilt nur zusammen mit --versuchsreihe oder --objekte.")
                    .arg(option.names().constFirst());
            }
        }
        return std::nullopt;
    }
    // Set before the values are checked; readCommandLine() takes it back when one of them is
    // wrong.
    request.task = series ? CommandLineRequest::TerminalTask::Series : CommandLineRequest::TerminalTask::Census;
    if (census) {
        request.censusFile = parser.value(options.census);
        // An empty name, as --objekte "" gives it, names no file: reading it
        // would fail with a reason that names nothing.
        if (request.censusFile.isEmpty())
            return QStringLiteral("Keine Datei angegeben: --objekte braucht den Namen einer Musterdatei.");
        // The options that shape a series of random fields or its run. Size, edges, rule and
        // generation limit are missing from this list because they apply to --objekte as well.
        for (const QCommandLineOption *option : {&options.environment, &options.fill, &options.fieldsPerFill,
                                                  &options.seed, &options.soup, &options.threads, &options.folder}) {
            if (parser.isSet(*option))
                return QStringLiteral("Die Option --%1 gilt nur für --versuchsreihe.").arg(option->names().constFirst());
        }
    }
    SeriesSettings &settings = request.series;
    // Reads one numeric option into `value` and returns the message if it is wrong. A missing
    // option leaves `value` alone, so the caller puts the default there beforehand. The range is
    // checked in 64 bits, before the caller narrows the number to an int.
    const auto number = [&](const QCommandLineOption &option, qlonglong from, qlonglong to,
                            qlonglong &value) -> std::optional<QString> {
        if (!parser.isSet(option))
            return std::nullopt;
        const QString text = parser.value(option);
        const std::optional<qlonglong> read = wholeNumber(text, from, to);
        if (!read) {
            return QStringLiteral("„%1“ ist für --%2 keine ganze Zahl von %3 bis %4.")
                .arg(text, option.names().constFirst())
                .arg(from)
                .arg(to);
        }
        value = *read;
        return std::nullopt;
    };
    // The same variable serves all the numbers below and must be given the next default before
    // each call, or an option not given would take over the previous number.
    qlonglong value = settings.cellsPerRow;
    if (auto error = number(options.size, 1, 100, value))
        return error;
    settings.cellsPerRow = int(value);
    if (parser.isSet(options.edges)) {
        const QString edges = parser.value(options.edges);
        if (edges != QStringLiteral("begrenzt") && edges != QStringLiteral("torus"))
            return QStringLiteral("„%1“ sind keine Ränder: begrenzt oder torus.").arg(edges);
        // Only the two accepted words get this far, so anything but "torus" is "begrenzt". Without
        // the option the default stays.
        settings.torus = edges == QStringLiteral("torus");
    }
    if (parser.isSet(options.rule)) {
        QString reason;
        // An empty rule is refused without asking parseRule(). The reason is then empty too, and
        // trimmed() removes the space that would be left at the end of the message.
        const std::optional<LifeRule> rule = parser.value(options.rule).isEmpty()
                                                 ? std::nullopt
                                                 : parseRule(parser.value(options.rule), &reason);
        if (!rule)
            return QStringLiteral("„%1“ ist keine Regel. %2").arg(parser.value(options.rule), reason).trimmed();
        settings.rule = *rule;
        // Tells a rule the user asked for from the default, even when both are the same rule.
        request.ruleGiven = true;
    }
    settings.environmentOn = parser.isSet(options.environment);
    if (parser.isSet(options.fill)) {
        const QString text = parser.value(options.fill);
        const QStringList parts = text.split(QLatin1Char(':'));
        std::vector<qlonglong> values;
        // A part that is no number from 0 to 100 is left out of `values`, and the counts compared
        // below reveal it: "10:x:5" has three parts but two values and is refused.
        for (const QString &part : parts) {
            if (const std::optional<qlonglong> read = wholeNumber(part, 0, 100))
                values.push_back(*read);
        }
        const bool single = parts.size() == 1 && values.size() == 1;
        // The sizes are tested first, because the values may only be indexed once all three are
        // there. A step of 0 is refused, as it would never get from the first value to the last.
        const bool range = parts.size() == 3 && values.size() == 3 && values[0] <= values[1] && values[2] >= 1;
        if (!single && !range) {
            return QStringLiteral("„%1“ ist keine Füllung: ein Prozentwert von 0 bis 100 oder VON:BIS:SCHRITT "
                                  "mit VON ≤ BIS und SCHRITT ≥ 1.")
                .arg(text);
        }
        // "10:50:20" becomes from 10 to 50 in steps of 20; "37" becomes from 37 to 37 with step 1,
        // a range of one value.
        settings.fillFrom = int(values[0]);
        settings.fillTo = int(single ? values[0] : values[1]);
        settings.fillStep = int(single ? 1 : values[2]);
    }
    value = settings.fieldsPerFill;
    if (auto error = number(options.fieldsPerFill, 1, 10'000'000, value))
        return error;
    settings.fieldsPerFill = int(value);
    value = settings.generationLimit;
    if (auto error = number(options.limit, 1, 1'000'000'000, value))
        return error;
    // The upper limit of 1000000000 lies below 2147483647, so the number fits 32 bits.
    settings.generationLimit = std::int32_t(value);
    if (parser.isSet(options.seed)) {
        bool ok = false;
        const QString text = parser.value(options.seed);
        // A seed may use all 64 bits unsigned, up to twice what the signed wholeNumber() can hold,
        // so it is read here with checks of its own. White space around it and a leading plus sign
        // are refused.
        settings.seed = text.toULongLong(&ok, 10);
        if (!ok || text.trimmed() != text || text.startsWith(QLatin1Char('+')))
            return QStringLiteral("„%1“ ist für --seed keine ganze Zahl von 0 bis 18446744073709551615.").arg(text);
    } else if (series) {
        // Without --seed each series gets a new seed from the system's generator. It is stored in
        // the settings, so that the run can be repeated with it. With --objekte none is drawn.
        settings.seed = QRandomGenerator::system()->generate64();
    }
    value = 0;
    // The square must fit the field, so this has to come after the size is read: with --groesse 20
    // a --suppe 30 is refused. 0 remains when the option is missing and cannot be typed, as the
    // range starts at 1.
    if (auto error = number(options.soup, 1, settings.cellsPerRow, value))
        return error;
    settings.soupSize = int(value);
    value = 0;
    // As with the square, 0 stands for a number that was not given.
    if (auto error = number(options.threads, 1, 256, value))
        return error;
    request.threads = int(value);
    request.fieldsFolder = parser.value(options.folder);
    // value() is empty both without the option and for an empty name; isSet() tells the two apart,
    // and only the empty name is an error.
    if (parser.isSet(options.folder) && request.fieldsFolder.isEmpty())
        return QStringLiteral("Kein Ordner angegeben: --felder braucht den Namen eines Ordners.");
    return std::nullopt;
}

} // namespace

CommandLineRequest readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-platform" is one unknown option, as Qt programs spell their own, not
    // eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Conways Spiel des Lebens auf einem Feld von bis zu 100 × 100 Zellen."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("DATEI"),
                                 QStringLiteral("Musterdatei (RLE, *.rle oder *.rle.gz, Plaintext, *.cells, "
                                                "oder Life 1.05/1.06, *.lif), die beim Start geöffnet wird."),
                                 QStringLiteral("[DATEI]"));
    const QCommandLineOption tempoOption(
        QStringLiteral("tempo"),
        QStringLiteral("Tempo der Läufe beim Start: 1, 2, 5, 10, 20 oder 50 Generationen pro Sekunde, jede "
                       "(jede Generation zeigen) oder max (so schnell wie möglich); Vorgabe 20."),
        QStringLiteral("T"));
    parser.addOption(tempoOption);
    const TerminalOptions terminalOptions;
    parser.addOptions(terminalOptions.all());

    CommandLineRequest request;
    // Only fills in the status and the message; each caller has to return the request itself.
    const auto refuse = [&request](const QString &reason) {
        request.exitStatus = usageErrorStatus;
        request.message = reason + QStringLiteral("\n„cellwright --help“ zeigt, was angegeben werden kann.\n");
    };
    // parse() reports an error to the caller, where process() would print it and end the program
    // on its own.
    if (!parser.parse(arguments)) {
        refuse(parser.errorText());
        return request;
    }
    // Qt's window-system options, which --help-all would add, are not taken.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        // Help counts as success and comes before the options are checked against each other, so
        // it is shown even beside options that do not go together. An option the parser does not
        // know has already been refused by then.
        request.exitStatus = 0;
        request.message = parser.helpText();
        return request;
    }
    if (parser.isSet(versionOption)) {
        request.exitStatus = 0;
        request.message = QCoreApplication::applicationName() + QLatin1Char(' ')
                          + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return request;
    }
    if (const std::optional<QString> reason = readTerminalOptions(parser, terminalOptions, request)) {
        // The task may already be set when a later option turns out wrong, and a refused request
        // must not name work to do.
        request.task = CommandLineRequest::TerminalTask::None;
        refuse(*reason);
        return request;
    }
    if (parser.isSet(tempoOption)) {
        // The combination is refused before the tempo's name is looked at, so a wrong name beside
        // a task gets this message and not the one about the name.
        if (request.task != CommandLineRequest::TerminalTask::None) {
            request.task = CommandLineRequest::TerminalTask::None;
            refuse(QStringLiteral("Die Option --tempo gilt nur für das Fenster, nicht für --versuchsreihe "
                                  "oder --objekte."));
            return request;
        }
        request.startTempo = tempoFromName(parser.value(tempoOption));
        if (!request.startTempo) {
            refuse(QStringLiteral("„%1“ ist kein Tempo: 1, 2, 5, 10, 20, 50, jede oder max.")
                       .arg(parser.value(tempoOption)));
            return request;
        }
    }
    const QStringList files = parser.positionalArguments();
    // --objekte takes its file as the option's own value, so a file standing alone is one too many
    // even there.
    if (request.task != CommandLineRequest::TerminalTask::None && !files.isEmpty()) {
        request.task = CommandLineRequest::TerminalTask::None;
        refuse(QStringLiteral("Zu viele Dateien: --versuchsreihe und --objekte nehmen keine weitere Datei."));
        return request;
    }
    if (files.size() > 1) {
        refuse(QStringLiteral("Zu viele Dateien: Cellwright öffnet eine Musterdatei."));
        return request;
    }
    if (!files.isEmpty()) {
        // An argument "" still counts as a file given. It is refused here, so that it does not
        // pass for a start without a file.
        if (files.first().isEmpty()) {
            refuse(QStringLiteral("Keine Datei angegeben: Der Name der Musterdatei ist leer."));
            return request;
        }
        request.patternFile = files.first();
    }
    // Reached only when nothing was refused and neither help nor version was asked for; no status
    // or message has been set on this way.
    return request;
}

// Keeps the program's name as the first entry, because QCommandLineParser::parse() expects it
// there and skips it. Each argument is converted as a file name, since any of them may be one.
QStringList commandLineArguments(int argc, const char *const argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << localFileNameFromBytes(QByteArray(argv[i]));
    return arguments;
}
